// stellwen-replay: decodes a recorded NMEA file the way the program decodes its port, and
// prints the decoded state as JSON lines at every epoch (each GGA line the intake decodes) and
// at the end.
#include "ReplayHost.h"
#include "StateJson.h"
#include "nmea/SentenceIntake.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// As the port reader: at most 510 characters before the line feed; a longer line, and an
// unfinished last line, are dropped.
constexpr size_t kLineBufferSize = 512;
constexpr size_t kMaxLineCharacters = kLineBufferSize - 2;
constexpr size_t kReadChunk = 1 << 16;

class Replay {
public:
    Replay() : intake(sky, host), json(stdout) { ClearSkyData(sky); }

    void Take(const unsigned char* bytes, size_t count) {
        while (count > 0) {
            const void* lineFeed = std::memchr(bytes, '\n', count);
            const size_t take =
                lineFeed != nullptr
                    ? static_cast<size_t>(static_cast<const unsigned char*>(lineFeed) - bytes) + 1
                    : count;
            Collect(bytes, take);
            bytes += take;
            count -= take;
        }
    }

    bool Finish() {
        json.Write("end", lines, sky, host);
        return json.Flush();
    }

private:
    // Sign extension, as the port reader does: bytes 0x80 to 0xFF become 0xFF80 to 0xFFFF.
    static char16_t Widen(unsigned char byte) {
        return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
    }

    // bytes: part of one line, ending with its LF if that is in this part.
    void Collect(const unsigned char* bytes, size_t count) {
        const bool endsLine = bytes[count - 1] == '\n';
        if (length + count <= kMaxLineCharacters + (endsLine ? 1 : 0)) {
            for (size_t i = 0; i < count; ++i) {
                line[length + i] = Widen(bytes[i]);
            }
            length += count;
        } else {
            for (size_t i = 0; i < count; ++i) {
                if (bytes[i] == '\n' || length < kMaxLineCharacters) {
                    line[length++] = Widen(bytes[i]);
                } else {
                    length = 0;
                }
            }
        }
        if (length > 0 && line[length - 1] == u'\n') {
            line[length] = u'\0';
            Deliver();
            length = 0;
        }
    }

    void Deliver() {
        const long long epochsBefore = intake.epochs;
        intake.ParseSentence(line);
        host.tick += ReplayHost::kTickPerLine;
        ++lines;
        if (intake.epochs != epochsBefore) {
            json.Write("epoch", lines, sky, host);
        }
    }

    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake;
    StateJson json;
    char16_t line[kLineBufferSize];
    size_t length = 0;
    long long lines = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: stellwen-replay FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "stellwen-replay: cannot open %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    static Replay replay;
    static unsigned char chunk[kReadChunk];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        replay.Take(chunk, count);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "stellwen-replay: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!replay.Finish()) {
        std::fprintf(stderr, "stellwen-replay: cannot write the output\n");
        return 1;
    }
    return 0;
}
