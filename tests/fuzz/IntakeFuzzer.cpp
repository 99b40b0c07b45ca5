// Arbitrary bytes, cut into lines by the port reader's own rule, through the whole intake.
#include "FixedShell.h"
#include "ReplayHost.h"
#include "nmea/FieldTable.h"
#include "nmea/LineAssembler.h"
#include "nmea/SentenceIntake.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Long enough between lines that fixes get recorded and the clock re-armed within one input.
constexpr uint32_t kTickPerLine = 700;

// Every text the decoders write must stay terminated within its capacity.
template <size_t N> void CheckTerminated(const char16_t (&text)[N]) {
    if (std::char_traits<char16_t>::length(text) >= N) {
        std::abort();
    }
}

void CheckFixTexts(const FixTexts& t) {
    CheckTerminated(t.date);
    CheckTerminated(t.time);
    CheckTerminated(t.course);
    CheckTerminated(t.speed);
    CheckTerminated(t.status);
    CheckTerminated(t.hdop);
    CheckTerminated(t.pdop);
    CheckTerminated(t.northSouth);
    CheckTerminated(t.latitude);
    CheckTerminated(t.eastWest);
    CheckTerminated(t.longitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SkyData sky{};
    ReplayHost host;
    FixedShell shell;
    SentenceIntake intake(sky, host, host, &shell);
    if (size > 0 && (data[0] & 1) != 0) {
        intake.ArmReenable();
    }

    // The reader's byte-by-byte rule and the batch decoder's runs must cut the same lines.
    LineAssembler byByte;
    std::vector<std::u16string> lines;
    for (size_t i = 0; i < size; ++i) {
        if (byByte.Add(LineAssembler::FromByte(data[i])) == LineAssembler::Step::LineComplete) {
            lines.emplace_back(byByte.Text());
        }
    }
    LineAssembler inRuns;
    size_t matched = 0;
    inRuns.AddBytes(data, size, [&](const char16_t* line) {
        if (matched >= lines.size() || lines[matched] != line) {
            std::abort();
        }
        ++matched;
    });
    if (matched != lines.size()) {
        std::abort();
    }

    for (const std::u16string& line : lines) {
        if (intake.ParseSentence(line.c_str()) != 1) {
            std::abort();
        }
        CheckFixTexts(sky.fixTexts);
        if (shell.overlong) {
            std::abort();
        }
        host.tick += kTickPerLine;
    }
    return 0;
}
