// Arbitrary bytes as a replayed session recording: the lines must not depend on how the bytes
// were cut into reads, and a block the recorder writes must read back as written.
#include "nmea/TagBlock.h"
#include "nmea/TaggedLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Seen {
    TaggedLines::Kind kind;
    std::u16string text;
    bool hasTime;
    int64_t unixMs;
    bool operator!=(const Seen& other) const {
        return kind != other.kind || text != other.text || hasTime != other.hasTime ||
               unixMs != other.unixMs;
    }
};

std::vector<Seen> Read(const uint8_t* data, size_t size, size_t chunk) {
    TaggedLines lines;
    std::vector<Seen> seen;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t count = size - at < chunk ? size - at : chunk;
        lines.Add(data + at, count, [&seen](const TaggedLines::Line& line) {
            seen.push_back({line.kind, line.text, line.tag.hasTime, line.tag.unixMs});
            return true;
        });
    }
    return seen;
}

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
    const std::vector<Seen> whole = Read(data, size, size == 0 ? 1 : size);
    const std::vector<Seen> bytewise = Read(data, size, 1);
    if (whole.size() != bytewise.size()) {
        std::abort();
    }
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != bytewise[i]) {
            std::abort();
        }
    }
    ReadTagBlocks(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckRoundTrip(data, size);
    return 0;
}
