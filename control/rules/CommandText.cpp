#include "control/rules/CommandText.h"

#include "control/rules/EpoFile.h"
#include "control/rules/RestartKinds.h"
#include "nmea/Checksum.h"
#include "nmea/TextFields.h"

#include <cstdint>

namespace {

constexpr std::u16string_view kBlanks = u" \t\r\n";

// Flags of $PMTK001 and results of $PAIR001, in the modules' own numbering.
constexpr const char16_t* kPmtkAckWords[] = {u"invalid", u"unsupported", u"failed", u"succeeded"};
constexpr const char16_t* kPairAckWords[] = {u"succeeded",   u"processing",      u"failed",
                                             u"unsupported", u"parameter error", u"busy"};

// A baud change answers nothing either; the module changes its rate at once.
constexpr std::u16string_view kBaudChange = u"PMTK251";

bool HasOwnChecksum(std::u16string_view text) {
    const size_t n = text.size();
    return n >= 3 && text[n - 3] == u'*' && HexDigitValue(text[n - 2]) >= 0 &&
           HexDigitValue(text[n - 1]) >= 0;
}

std::u16string_view Trimmed(std::u16string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A flag of one or more digits that names a word of the table.
template <size_t N>
bool AckWords(std::u16string_view flag, const char16_t* const (&words)[N], std::u16string& out) {
    if (flag.empty() || flag.size() > 2) {
        return false;
    }
    size_t value = 0;
    for (const char16_t c : flag) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = 10 * value + static_cast<size_t>(c - u'0');
    }
    if (value >= N) {
        return false;
    }
    out = words[value];
    return true;
}

// Three digits after the prefix, as a number; -1 when they are not there.
int CommandNumber(std::u16string_view name, std::u16string_view prefix) {
    if (!StartsWith(name, prefix) || name.size() != prefix.size() + 3) {
        return -1;
    }
    int value = 0;
    for (const char16_t c : name.substr(prefix.size())) {
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = 10 * value + (c - u'0');
    }
    return value;
}

std::u16string PmtkName(int number) {
    std::u16string name = u"PMTK";
    name += static_cast<char16_t>(u'0' + number / 100);
    name += static_cast<char16_t>(u'0' + number / 10 % 10);
    name += static_cast<char16_t>(u'0' + number % 10);
    return name;
}

} // namespace

std::u16string WithChecksum(std::u16string_view body) {
    std::u16string sentence = u"$";
    sentence.append(body);
    AppendChecksum(sentence, XorOfUnits(body));
    return sentence;
}

FrameOutcome FrameCommand(std::u16string_view typed, std::u16string& sentence) {
    std::u16string_view text = Trimmed(typed);
    if (!text.empty() && text.front() == u'$') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return FrameOutcome::Empty;
    }
    std::u16string framed;
    if (HasOwnChecksum(text)) {
        framed = u"$";
        framed.append(text);
    } else {
        framed = WithChecksum(text);
    }
    if (framed.size() > kMaxCommandLength) {
        return FrameOutcome::TooLong;
    }
    sentence = framed;
    return FrameOutcome::Framed;
}

std::u16string CommandName(std::u16string_view sentence) {
    std::u16string_view name = SplitLeadingFields(sentence).address;
    if (!name.empty() && name.front() == u'$') {
        name.remove_prefix(1);
    }
    return std::u16string(name);
}

bool ExpectsNoReply(std::u16string_view name) {
    for (const RestartKind& restart : kRestartKinds) {
        if (name == restart.pmtk) {
            return true;
        }
    }
    return name == kBaudChange;
}

LeadingFields SplitLeadingFields(std::u16string_view line) {
    LeadingFields fields;
    fields.line = Trimmed(line);
    TextFields cursor(fields.line.substr(0, fields.line.find(u'*')), u',');
    for (std::u16string_view* target : {&fields.address, &fields.first, &fields.second}) {
        if (!cursor.Next(*target)) {
            break;
        }
    }
    return fields;
}

bool ReadReply(const LeadingFields& fields, CommandReply& reply) {
    std::u16string_view name = fields.address;
    if (!name.empty() && name.front() == u'$') {
        name.remove_prefix(1);
    }
    if (name == u"PMTK001") {
        reply.to = u"PMTK";
        reply.to.append(fields.first);
        return AckWords(fields.second, kPmtkAckWords, reply.words);
    }
    if (name == u"PAIR001") {
        reply.to = u"PAIR";
        reply.to.append(fields.first);
        return AckWords(fields.second, kPairAckWords, reply.words);
    }
    // Clearing the orbits is answered so by some modules, by an acknowledgement by others.
    if (name == u"CLR" && fields.first == u"EPO") {
        reply.to = u"PMTK127";
        reply.words = u"succeeded";
        return true;
    }
    // Query replies: PMTK5xx answers PMTK4xx and PMTK7xx answers PMTK6xx (605 gives 705).
    const int number = CommandNumber(name, u"PMTK");
    EpoStore store;
    if (number == 707 && ReadEpoStore(fields.line, store)) {
        reply.to = u"PMTK607";
        reply.words = EpoStoreWords(store);
        return true;
    }
    if ((number >= 500 && number < 600) || (number >= 700 && number < 800)) {
        reply.to = PmtkName(number - 100);
        reply.words = std::u16string(fields.line);
        return true;
    }
    // A PAIR query's data comes back under the query's own number.
    if (CommandNumber(name, u"PAIR") >= 0) {
        reply.to = std::u16string(name);
        reply.words = std::u16string(fields.line);
        return true;
    }
    return false;
}

bool SpeaksPair(const LeadingFields& fields) {
    return StartsWith(fields.address, u"$PAIR");
}
