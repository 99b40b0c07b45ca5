/*
 * Writes and reads the backslash-delimited blocks that carry a host time, source and text before a
 * recorded line. ReadTagBlocks walks the leading blocks and checks each body's XOR against its two
 * hex digits. It passes only accepted bodies to ReadFields, where the first value of each field
 * wins. AppendTagBlock checksums its body with the same XorOfUnits, so what it writes reads back.
 */
#include "nmea/TagBlock.h"

#include "nmea/Checksum.h"
#include "nmea/TextFields.h"

#include <cstdio>

namespace {

constexpr int kMillisecondDigits = 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "1765600000", "1765600000.1" or "1765600000.123456": whole seconds and a fraction, taken to
// the millisecond. False for anything else.
bool ReadUnixTime(std::string_view value, int64_t& unixMs) {
    size_t at = 0;
    int64_t seconds = 0;
    for (; at < value.size() && IsDigit(value[at]); ++at) {
        // At most twelve digits of seconds are taken, so seconds * 1000 stays far inside int64_t.
        if (at >= 12) {
            return false; // beyond any time a recording can carry
        }
        seconds = seconds * 10 + (value[at] - '0');
    }
    if (at == 0) {
        return false;
    }
    int64_t milliseconds = 0;
    if (at < value.size()) {
        if (value[at] != '.' || at + 1 == value.size()) {
            return false;
        }
        // The first fraction digit counts hundreds of milliseconds, and after the third digit
        // scale is 0, so further digits add nothing: ".123456" gives 123 and ".1" gives 100.
        int64_t scale = 100;
        for (++at; at < value.size(); ++at) {
            if (!IsDigit(value[at])) {
                return false;
            }
            milliseconds += (value[at] - '0') * scale;
            scale /= 10;
        }
    }
    unixMs = seconds * 1000 + milliseconds;
    return true;
}

// "c:..,s:..,t:.." with each field code before its colon.
void ReadFields(std::string_view body, TagFields& fields) {
    TextFields cursor(body, ',');
    std::string_view field;
    while (cursor.Next(field)) {
        if (field.size() < 2 || field[1] != ':') {
            continue;
        }
        const std::string_view value = field.substr(2);
        switch (field[0]) {
        case 'c':
            // Once a block has given a valid time, later c: fields are not read; a malformed one
            // leaves hasTime false, and unixMs untouched, for a later field to fill.
            if (!fields.hasTime && ReadUnixTime(value, fields.unixMs)) {
                fields.hasTime = true;
            }
            break;
        case 's':
            if (fields.source.empty()) {
                fields.source = value;
            }
            break;
        case 't':
            if (fields.text.empty()) {
                fields.text = value;
            }
            break;
        default: break;
        }
    }
}

} // namespace

void AppendTagBlock(std::string& out, int64_t unixMs, std::string_view source,
                    std::string_view text) {
    const size_t open = out.size();
    out += '\\';
    if (!source.empty()) {
        out += "s:";
        out += source;
        out += ',';
    }
    char time[32] = {};
    // Milliseconds are zero-padded to three digits: 1765600000005 gives "c:1765600000.005".
    std::snprintf(time, sizeof time, "c:%lld.%0*lld", static_cast<long long>(unixMs / 1000),
                  kMillisecondDigits, static_cast<long long>(unixMs % 1000));
    out += time;
    if (!text.empty()) {
        out += ",t:";
        out += text;
    }
    // The checksum covers everything after the opening backslash, matching ReadTagBlocks, which
    // computes it over the body between the backslashes and the star.
    AppendChecksum(out, XorOfUnits(std::string_view(out).substr(open + 1)));
    out += '\\';
}

TagBlocks ReadTagBlocks(std::string_view line) {
    TagBlocks result;
    std::string_view rest = line;
    while (rest.size() > 1 && rest[0] == '\\') {
        const size_t close = rest.find('\\', 1);
        if (close == std::string_view::npos || close > kLongestTagBlock) {
            break;
        }
        const std::string_view block = rest.substr(1, close - 1);
        const size_t star = block.rfind('*');
        // The star must be followed by exactly two characters before the closing backslash.
        if (star == std::string_view::npos || block.size() - star != 3) {
            break;
        }
        const std::string_view body = block.substr(0, star);
        const char high = block[star + 1];
        const char low = block[star + 2];
        if (HexDigitValue(high) < 0 || HexDigitValue(low) < 0) {
            break;
        }
        if (ChecksumStates(high, low, XorOfUnits(body))) {
            ReadFields(body, result.fields);
        } else {
            // A block with a bad checksum is still consumed and counted in length, so the sentence
            // starts after it; only its fields are dropped.
            ++result.rejected;
        }
        ++result.blocks;
        result.length += close + 1;
        rest = rest.substr(close + 1);
    }
    return result;
}
