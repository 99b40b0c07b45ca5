// Arbitrary bytes, cut into lines as the port reader cuts them, through the whole intake.
#include "ReplayHost.h"
#include "nmea/FieldTable.h"
#include "nmea/SentenceIntake.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kLineBufferSize = 512;
constexpr size_t kMaxLineCharacters = kLineBufferSize - 2;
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
    SentenceIntake intake(sky, host);
    if (size > 0 && (data[0] & 1) != 0) {
        intake.ArmReenable();
    }

    char16_t line[kLineBufferSize];
    size_t length = 0;
    for (size_t i = 0; i < size; ++i) {
        line[length++] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(data[i])));
        // Unlike the reader, over-long lines are handed over too, to reach the cut to 255.
        if (data[i] == '\n' || length == kMaxLineCharacters + 1 || i + 1 == size) {
            line[length] = u'\0';
            if (intake.ParseSentence(line) != 1) {
                std::abort();
            }
            CheckFixTexts(sky.fixTexts);
            host.tick += kTickPerLine;
            length = 0;
        }
    }
    return 0;
}
