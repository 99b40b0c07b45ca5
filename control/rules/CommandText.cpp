#include "control/rules/CommandText.h"

#include "control/rules/EpoFile.h"
#include "control/rules/RestartKinds.h"

#include <cstdint>

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
constexpr std::u16string_view kBlanks = u" \t\r\n";

// Flags of $PMTK001 and results of $PAIR001, in the modules' own numbering.
constexpr const char16_t* kPmtkAckWords[] = {u"invalid", u"unsupported", u"failed", u"succeeded"};
constexpr const char16_t* kPairAckWords[] = {u"succeeded",   u"processing",      u"failed",
                                             u"unsupported", u"parameter error", u"busy"};

// A baud change answers nothing either; the module changes its rate at once.
constexpr std::u16string_view kBaudChange = u"PMTK251";

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool HasOwnChecksum(std::u16string_view text) {
    const size_t n = text.size();
    return n >= 3 && text[n - 3] == u'*' && IsHexDigit(text[n - 2]) && IsHexDigit(text[n - 1]);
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
    uint8_t sum = 0;
    for (const char16_t c : body) {
        sum ^= static_cast<uint8_t>(c & 0xFF);
    }
    std::u16string sentence = u"$";
    sentence.append(body);
    sentence += u'*';
    sentence += kHexDigits[sum >> 4];
    sentence += kHexDigits[sum & 0xF];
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
    std::u16string_view rest = fields.line.substr(0, fields.line.find(u'*'));
    std::u16string_view* const targets[] = {&fields.address, &fields.first, &fields.second};
    for (std::u16string_view* target : targets) {
        const size_t comma = rest.find(u',');
        *target = rest.substr(0, comma);
        if (comma == std::u16string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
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
