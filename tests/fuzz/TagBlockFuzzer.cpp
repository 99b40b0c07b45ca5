// Arbitrary bytes as a replayed session recording: the lines must not depend on how the bytes
// were cut into reads, and a block the recorder writes must read back as written.
#include "nmea/TagBlock.h"
#include "tests/native/TaggedLinesRead.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void CheckRoundTrip(const uint8_t* data, size_t size) {
    if (size < sizeof(uint32_t)) {
        return;
    }
    uint32_t seconds = 0;
    std::memcpy(&seconds, data, sizeof seconds);
    const int64_t unixMs = int64_t{seconds} * 1000 + data[0] % 100 * 10 + data[1] % 10;
    std::string line;
    AppendTagBlock(line, unixMs, kHostSource, "port lost");
    const TagBlocks read = ReadTagBlocks(line);
    if (read.length != line.size() || read.rejected != 0 || !read.fields.hasTime ||
        read.fields.unixMs != unixMs || read.fields.source != kHostSource ||
        read.fields.text != "port lost") {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!(ReadTaggedLines(data, size, size == 0 ? 1 : size) == ReadTaggedLines(data, size, 1))) {
        std::abort();
    }
    ReadTagBlocks(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckRoundTrip(data, size);
    return 0;
}
