// stellwen-replay: decodes a recorded NMEA file the way the program decodes its port, and
// prints the decoded state as JSON lines at every GGA line and at the end.
#include "ReplayHost.h"
#include "StateJson.h"
#include "nmea/FieldTable.h"
#include "nmea/SentenceIntake.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// As the port reader: at most 510 characters before the line feed; a longer line, and an
// unfinished last line, are dropped.
constexpr size_t kLineBufferSize = 512;
constexpr size_t kMaxLineCharacters = kLineBufferSize - 2;
constexpr size_t kReadChunk = 1 << 16;
constexpr size_t kFlushAt = 1 << 16;

class Replay {
  public:
    Replay() : intake(sky, host) { ClearSkyData(sky); }

    void Take(const unsigned char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // Sign extension: bytes 0x80 to 0xFF become 0xFF80 to 0xFFFF.
            const char16_t c =
                static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(bytes[i])));
            if (c == u'\n') {
                line[length++] = c;
                line[length] = u'\0';
                Deliver();
                length = 0;
            } else if (length < kMaxLineCharacters) {
                line[length++] = c;
            } else {
                length = 0;
            }
        }
    }

    void Finish() {
        AppendStateJson(out, "end", lines, sky, host);
        Flush();
    }

  private:
    void Deliver() {
        intake.ParseSentence(line);
        host.tick += ReplayHost::kTickPerLine;
        ++lines;
        if (FindText(line, u"GGA") != nullptr) {
            AppendStateJson(out, "epoch", lines, sky, host);
            if (out.size() >= kFlushAt) {
                Flush();
            }
        }
    }

    void Flush() {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }

    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake;
    char16_t line[kLineBufferSize];
    size_t length = 0;
    long long lines = 0;
    std::string out;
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
    replay.Finish();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
