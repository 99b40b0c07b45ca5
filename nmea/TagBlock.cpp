#include "nmea/TagBlock.h"

#include <cstdio>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Longer than any block the standard allows (80 characters with the sentence); a '\' further
// away opens no block.
constexpr size_t kLongestBlock = 256;
constexpr int kMillisecondDigits = 3;

uint8_t XorOf(std::string_view text) {
    uint8_t sum = 0;
    for (const char c : text) {
        sum ^= static_cast<uint8_t>(c);
    }
    return sum;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "1765600000", "1765600000.1" or "1765600000.123456": whole seconds and a fraction, taken to
// the millisecond. False for anything else.
bool ReadUnixTime(std::string_view value, int64_t& unixMs) {
    size_t at = 0;
    int64_t seconds = 0;
    for (; at < value.size() && IsDigit(value[at]); ++at) {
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
    while (!body.empty()) {
        const size_t comma = body.find(',');
        const std::string_view field = body.substr(0, comma);
        body = comma == std::string_view::npos ? std::string_view{} : body.substr(comma + 1);
        if (field.size() < 2 || field[1] != ':') {
            continue;
        }
        const std::string_view value = field.substr(2);
        switch (field[0]) {
        case 'c':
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
    std::snprintf(time, sizeof time, "c:%lld.%0*lld", static_cast<long long>(unixMs / 1000),
                  kMillisecondDigits, static_cast<long long>(unixMs % 1000));
    out += time;
    if (!text.empty()) {
        out += ",t:";
        out += text;
    }
    const uint8_t sum = XorOf(std::string_view(out).substr(open + 1));
    out += '*';
    out += kHexDigits[sum >> 4];
    out += kHexDigits[sum & 0x0F];
    out += '\\';
}

TagBlocks ReadTagBlocks(std::string_view line) {
    TagBlocks result;
    std::string_view rest = line;
    while (rest.size() > 1 && rest[0] == '\\') {
        const size_t close = rest.find('\\', 1);
        if (close == std::string_view::npos || close > kLongestBlock) {
            break;
        }
        const std::string_view block = rest.substr(1, close - 1);
        const size_t star = block.rfind('*');
        if (star == std::string_view::npos || block.size() - star != 3) {
            break;
        }
        const std::string_view body = block.substr(0, star);
        const int high = HexValue(block[star + 1]);
        const int low = HexValue(block[star + 2]);
        if (high < 0 || low < 0) {
            break;
        }
        if (XorOf(body) == (high << 4 | low)) {
            ReadFields(body, result.fields);
        } else {
            ++result.rejected;
        }
        ++result.blocks;
        result.length += close + 1;
        rest = rest.substr(close + 1);
    }
    return result;
}
