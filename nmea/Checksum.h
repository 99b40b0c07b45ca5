// The NMEA checksum: the test that decides a line's colour and whether it is logged, and the one
// exclusive-or and hex-digit rule that the commands, the TAG blocks and the simulator write and
// read theirs by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// line holds len code units, normally "$...*hh\r\n" or "$...*hh\n". The "*" must stand right
// before the two digits and the line end (the LF and any CRs before it; two units without an LF);
// the first character never enters the exclusive-or; the digits accept either case.
bool ChecksumPasses(const char16_t* line, size_t len);

// The exclusive-or of the low bytes of text's units: what the "*hh" after a sentence's body, or
// after a TAG block's fields, states.
template <typename Unit> constexpr uint8_t XorOfUnits(std::basic_string_view<Unit> text) {
    uint8_t sum = 0;
    for (const Unit unit : text) {
        sum ^= static_cast<uint8_t>(unit & 0xFF);
    }
    return sum;
}

// "*hh" with sum in two upper-case hex digits, after out.
template <typename Text> void AppendChecksum(Text& out, uint8_t sum) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    out += '*';
    out += kHexDigits[sum >> 4];
    out += kHexDigits[sum & 0x0F];
}

// 0 to 15 for a hex digit in either case, -1 for anything else.
constexpr int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return -1;
}

// Whether high and low are hex digits that state sum: the strict reading of a written checksum.
constexpr bool ChecksumStates(char16_t high, char16_t low, uint8_t sum) {
    return HexDigitValue(high) >= 0 && HexDigitValue(low) >= 0 &&
           (HexDigitValue(high) << 4 | HexDigitValue(low)) == sum;
}
