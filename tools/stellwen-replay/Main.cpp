// stellwen-replay: decodes a recorded NMEA file the way the program decodes its port, and
// prints the decoded state as JSON lines at every epoch (each GGA line the intake decodes, when
// the sky view would be repainted) and at the end.
#include "ReplayHost.h"
#include "StateJson.h"
#include "nmea/LineAssembler.h"
#include "nmea/SentenceIntake.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kReadChunk = 1 << 16;

class Replay {
public:
    Replay() : intake(sky, host, host), json(stdout) { ClearSkyData(sky); }

    // Cut into lines as the port reader cuts them; an unfinished last line is dropped.
    void Take(const unsigned char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (assembler.Add(LineAssembler::FromByte(bytes[i])) ==
                LineAssembler::Step::LineComplete) {
                Deliver();
            }
        }
    }

    bool Finish() {
        json.Write("end", lines, sky, host);
        return json.Flush();
    }

private:
    void Deliver() {
        intake.ParseSentence(assembler.Text());
        host.tick += ReplayHost::kTickPerLine;
        ++lines;
        if (host.epochEnded) {
            host.epochEnded = false;
            json.Write("epoch", lines, sky, host);
        }
    }

    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake;
    StateJson json;
    LineAssembler assembler;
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
