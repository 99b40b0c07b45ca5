#include "nmea/SentenceIntake.h"

#include "nmea/EpochAssembly.h"
#include "nmea/KeyScan.h"
#include "nmea/SentenceRoute.h"
#include "nmea/SentenceSearch.h"

#include <cstring>
#include <optional>

namespace {

// Lines longer than this are cut: the rest of an over-long line is never shown or decoded.
constexpr int kWorkingCopySize = 256;
constexpr int kVersionTextSize = 256;
constexpr int kConsoleLineLimit = 2000;

// The replies that are texts rather than sentences of their own, found anywhere in the line.
enum ReplyKey { kWaasEnable, kWaasDisable, kVersion, kVersion2, kKeyCount };
constexpr const char16_t* kReplyKeys[kKeyCount] = {u"WAAS Enable", u"WAAS Disable", u"Version",
                                                   u"Version2"};
constexpr KeyScan kKeyScan(kReplyKeys, kKeyCount);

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
    : sky(sky), clock(clock), view(view), shell(shell),
      epochAssembly(std::make_unique<EpochAssembly>()), assembly(*epochAssembly) {}

SentenceIntake::~SentenceIntake() = default;

int SentenceIntake::ParseSentence(const char16_t* line) {
    // One pass finds the reply texts and the length of what fits in the working copy.
    const KeyScan::Result scan = kKeyScan.Find(line, kWorkingCopySize - 1);
    const size_t len = scan.length;
    // A line that fits is read where it stands; only a longer one is cut into the working copy.
    char16_t cut[kWorkingCopySize];
    const char16_t* text = line;
    if (line[len] != u'\0') {
        std::memcpy(cut, line, len * sizeof(char16_t));
        cut[len] = u'\0';
        text = cut;
    }
    const CarriedSentence carried = SentenceOf(text, len);
    const Address& address = carried.address;
    if (reenablePending != 0) {
        if (shell != nullptr) {
            shell->EnableResetButtons();
        }
        reenablePending = 0;
    }

    if (shell != nullptr) {
        TakeReplies(*shell, text, scan.found, IsPmtk705(address));
    }

    // A line with no sentence whose checksum is right is shown red, neither logged nor decoded.
    // So is a line with no "*hh" at all: a cut line (the last of a log, a sentence broken off by
    // the next) looks the same, and decoding its fields would show made-up values; the receivers
    // that leave the checksum out do so in their own sentences ($POLYN), which no decoder reads.
    // A line whose sentence came after other bytes is shown as it came, black, since its sentence
    // is decoded; the log and the listener get the sentence alone.
    const size_t leading = static_cast<size_t>(carried.start - text);
    const LineVerdict verdict = carried.checksumRight
                                    ? LineVerdict{carried.start, len - leading, true}
                                    : LineVerdict{text, len, false};
    if (verdict.checksumRight) {
        view.SetConsoleColor(kConsoleBlack);
        if (shell != nullptr) {
            shell->WriteLogLine(verdict.text, verdict.length);
        }
    } else {
        view.SetConsoleColor(kConsoleRed);
    }

    if (parsing != 0) {
        Tell(verdict);
        return 0;
    }
    parsing = 1;

    // The line that arms the first-fix clock is decoded like any other; a fix it reports is
    // too early to count.
    if (ttffStart == 0) {
        ttffStart = clock.TickCount();
    }
    if (verdict.checksumRight) {
        Dispatch(address, RouteOf(address));
    }

    if (view.ConsoleLineCount() > kConsoleLineLimit) {
        view.ClearConsole();
    }
    view.AppendToConsole(text);

    if (repaintPending != 0) {
        view.EpochChanged();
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

void SentenceIntake::TakeReplies(IntakeShell& replies, const char16_t* copy, uint32_t found,
                                 bool pmtk705) {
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
    if (pmtk705) {
        SplitFields(copy, pmtk705Fields);
        if (!IsEmpty(pmtk705Fields[1])) {
            replies.SetVersionText(VersionField::Core, pmtk705Fields[1]);
        }
        if (!IsEmpty(pmtk705Fields[3])) {
            replies.SetVersionText(VersionField::Firmware, pmtk705Fields[3]);
        }
    }
}

void SentenceIntake::Dispatch(const Address& address, Route route) {
    if (route.decoder == Decoder::None) {
        return;
    }
    int32_t timeOfDay = 0;
    if (SentenceTimeOfDay(address, route.decoder, timeOfDay) && timeOfDay != epochTimeOfDay) {
        TakeEpochTime(timeOfDay);
    }
    epochHasSentences = true;
    const char16_t* sentence = address.sentence;
    switch (route.decoder) {
    case Decoder::None: break;
    case Decoder::Gga: DecodeGga(sentence, route.talker); break;
    case Decoder::Rmc: {
        // Viewed once for the texts and the numbers.
        FixViews fields;
        ViewFields(sentence, fields);
        DecodeRmc(fields);
        TakeRmcValues(fields);
        break;
    }
    case Decoder::Gns: DecodeGns(sentence, route.talker); break;
    case Decoder::Gll: DecodeGll(sentence); break;
    case Decoder::Vtg: DecodeVtg(sentence); break;
    case Decoder::Zda: DecodeZda(sentence); break;
    case Decoder::Gst: DecodeGst(sentence); break;
    case Decoder::Gsa: DecodeGsa(sentence, route.talker); break;
    case Decoder::Gsv: DecodeGsv(sentence, route.talker); break;
    }
}

void SentenceIntake::RestartFirstFixClock() {
    fixReached = 0;
    ttffStart = 0;
}

void SentenceIntake::ArmReenable() {
    reenablePending = 1;
}
