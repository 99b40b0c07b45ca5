#include "nmea/SentenceIntake.h"

#include "nmea/Checksum.h"
#include "nmea/KeyScan.h"
#include "nmea/LowestBit.h"

#include <cstring>

namespace {

// Lines longer than this are cut: the rest of an over-long line is never shown or decoded.
constexpr int kWorkingCopySize = 256;
constexpr int kVersionTextSize = 256;
constexpr int kConsoleLineLimit = 2000;

enum class Decoder { Epoch, Rmc, Gsa, Gsv };

struct Route {
    const char16_t* key;
    Decoder decoder;
    Talker talker;
};

// Searched anywhere in the line; the first row that matches wins. BD and GB are both BeiDou's
// talkers, GQ and QZ both QZSS's.
constexpr Route kRoutes[] = {
    {u"GGA", Decoder::Epoch, Talker::Gp}, {u"RMC", Decoder::Rmc, Talker::Gp},
    {u"GNGSA", Decoder::Gsa, Talker::Gn}, {u"GPGSA", Decoder::Gsa, Talker::Gp},
    {u"GLGSA", Decoder::Gsa, Talker::Gl}, {u"GPGSV", Decoder::Gsv, Talker::Gp},
    {u"GNGSV", Decoder::Gsv, Talker::Gn}, {u"GLGSV", Decoder::Gsv, Talker::Gl},
    {u"BDGSA", Decoder::Gsa, Talker::Bd}, {u"BDGSV", Decoder::Gsv, Talker::Bd},
    {u"GBGSA", Decoder::Gsa, Talker::Bd}, {u"GBGSV", Decoder::Gsv, Talker::Bd},
    {u"GAGSA", Decoder::Gsa, Talker::Ga}, {u"GAGSV", Decoder::Gsv, Talker::Ga},
    {u"GQGSA", Decoder::Gsa, Talker::Qz}, {u"GQGSV", Decoder::Gsv, Talker::Qz},
    {u"QZGSA", Decoder::Gsa, Talker::Qz}, {u"QZGSV", Decoder::Gsv, Talker::Qz},
    {u"GIGSA", Decoder::Gsa, Talker::Gi}, {u"GIGSV", Decoder::Gsv, Talker::Gi},
};
constexpr int kRouteCount = sizeof(kRoutes) / sizeof(kRoutes[0]);

// Reply keys follow the routes in one scan of the line.
enum ReplyKey { kWaasEnable = kRouteCount, kWaasDisable, kVersion, kVersion2, kPmtk705, kKeyCount };

struct SentenceKeys {
    const char16_t* keys[kKeyCount];
    constexpr SentenceKeys() : keys{} {
        for (int i = 0; i < kRouteCount; ++i) {
            keys[i] = kRoutes[i].key;
        }
        keys[kWaasEnable] = u"WAAS Enable";
        keys[kWaasDisable] = u"WAAS Disable";
        keys[kVersion] = u"Version";
        keys[kVersion2] = u"Version2";
        keys[kPmtk705] = u"$PMTK705";
    }
};
constexpr SentenceKeys kSentenceKeys;
static_assert(kKeyCount <= KeyScan::kMaxKeys, "one bit per key");
constexpr KeyScan kKeyScan(kSentenceKeys.keys, kKeyCount);

constexpr bool FindsEveryKey() {
    for (int key = 0; key < kKeyCount; ++key) {
        if (!kKeyScan.Finds(key)) {
            return false;
        }
    }
    return true;
}
static_assert(FindsEveryKey(), "every key starts with a character the scan stops at");

bool Has(uint32_t found, int key) {
    return (found >> key) & 1;
}

// The reply text starts after the first ":" of the line and its spaces, and ends before the
// first "*". Without a ":" the whole line is taken.
void TakeVersionText(const char16_t* copy, char16_t (&text)[kVersionTextSize]) {
    const char16_t* start = copy;
    for (const char16_t* p = copy; *p != u'\0'; ++p) {
        if (*p == u':') {
            start = p + 1;
            break;
        }
    }
    while (*start == u' ') {
        ++start;
    }
    int n = 0;
    for (; n + 1 < kVersionTextSize && start[n] != u'\0' && start[n] != u'*'; ++n) {
        text[n] = start[n];
    }
    text[n] = u'\0';
}

} // namespace

SentenceIntake::SentenceIntake(SkyData& sky, IntakeClock& clock, IntakeView& view,
                               IntakeShell* shell)
    : sky(sky), clock(clock), view(view), shell(shell) {}

int SentenceIntake::ParseSentence(const char16_t* line) {
    // One pass finds the keys and the length of what fits in the working copy.
    const KeyScan::Result scan = kKeyScan.Find(line, kWorkingCopySize - 1);
    const size_t len = scan.length;
    const uint32_t found = scan.found;
    // A line that fits is read where it stands; only a longer one is cut into the working copy.
    char16_t cut[kWorkingCopySize];
    const char16_t* text = line;
    if (line[len] != u'\0') {
        std::memcpy(cut, line, len * sizeof(char16_t));
        cut[len] = u'\0';
        text = cut;
    }

    if (reenablePending != 0) {
        if (shell != nullptr) {
            shell->EnableResetButtons();
        }
        reenablePending = 0;
    }

    if (shell != nullptr) {
        TakeReplies(*shell, text, found);
    }

    // The checksum decides colour and logging only; a red line is still decoded.
    const LineVerdict verdict{text, len, ChecksumPasses(text, len)};
    if (verdict.checksumRight) {
        view.SetConsoleColor(kConsoleBlack);
        if (shell != nullptr) {
            shell->WriteLogLine(text, len);
        }
    } else {
        view.SetConsoleColor(kConsoleRed);
    }

    if (parsing != 0) {
        Tell(verdict);
        return 0;
    }
    parsing = 1;

    // The line that arms the first-fix clock is shown but not decoded.
    if (ttffStart == 0) {
        ttffStart = clock.TickCount();
    } else {
        Dispatch(text, found);
    }

    if (view.ConsoleLineCount() > kConsoleLineLimit) {
        view.ClearConsole();
    }
    view.AppendToConsole(text);

    if (repaintPending != 0) {
        view.RepaintSkyView();
        repaintPending = 0;
    }
    parsing = 0;
    Tell(verdict);
    return 1;
}

void SentenceIntake::Tell(const LineVerdict& verdict) {
    if (listener != nullptr) {
        listener->Judged(verdict);
    }
}

void SentenceIntake::TakeReplies(IntakeShell& replies, const char16_t* copy, uint32_t found) {
    if (Has(found, kWaasEnable)) {
        replies.SetWaasChecked(true);
    } else if (Has(found, kWaasDisable)) {
        replies.SetWaasChecked(false);
    }

    if (Has(found, kVersion)) {
        char16_t text[kVersionTextSize];
        TakeVersionText(copy, text);
        replies.SetVersionText(Has(found, kVersion2) ? VersionField::Firmware : VersionField::Core,
                               text);
    }

    // $PMTK705,AXN_3.8_3333,0012,20261212,1.0*68
    if (Has(found, kPmtk705)) {
        SplitFields(copy, pmtk705Fields);
        if (!IsEmpty(pmtk705Fields[1])) {
            replies.SetVersionText(VersionField::Core, pmtk705Fields[1]);
        }
        if (!IsEmpty(pmtk705Fields[3])) {
            replies.SetVersionText(VersionField::Firmware, pmtk705Fields[3]);
        }
    }
}

void SentenceIntake::Dispatch(const char16_t* copy, uint32_t found) {
    // The first row that matches: the lowest of the routes' bits.
    constexpr uint32_t kRouteBits = (uint32_t{1} << kRouteCount) - 1;
    const uint32_t routes = found & kRouteBits;
    if (routes == 0) {
        return;
    }
    const Route& route = kRoutes[LowestBit(routes)];
    switch (route.decoder) {
    case Decoder::Epoch: MarkEpoch(); break;
    case Decoder::Rmc: DecodeRmc(copy); break;
    case Decoder::Gsa: DecodeGsa(copy, route.talker); break;
    case Decoder::Gsv: DecodeGsv(copy, route.talker); break;
    }
}

void SentenceIntake::RestartFirstFixClock() {
    fixReached = 0;
    ttffStart = 0;
}

void SentenceIntake::ArmReenable() {
    reenablePending = 1;
}
