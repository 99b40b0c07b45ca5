/*
 * Appends text and decimal numbers into a caller's fixed buffer through Store, which keeps the
 * last slot for the terminator. Each call rewrites the terminator after what it stored, so the
 * text stays terminated and output that does not fit is cut.
 */
#include "nmea/TextBuilder.h"

TextBuilder::TextBuilder(char16_t* buffer, size_t capacity) : buffer(buffer), capacity(capacity) {
    buffer[0] = u'\0';
}

TextBuilder& TextBuilder::Append(const char16_t* text) {
    for (; *text != u'\0'; ++text) {
        Store(*text);
    }
    buffer[length] = u'\0';
    return *this;
}

TextBuilder& TextBuilder::AppendNumber(int64_t value, int minDigits) {
    // Magnitude as unsigned so INT64_MIN needs no special case.
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        Store(u'-');
        // Unsigned negation turns INT64_MIN into 9223372036854775808 without overflow.
        magnitude = 0 - magnitude;
    }
    constexpr int kMostDigits = 20;
    char16_t digits[kMostDigits];
    int first = kMostDigits;
    do {
        digits[--first] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Pads by the shortfall in digits: 7 with minDigits 3 gives "007", and -5 with 2 gives "-05".
    for (int i = kMostDigits - first; i < minDigits; ++i) {
        Store(u'0');
    }
    for (int i = first; i < kMostDigits; ++i) {
        Store(digits[i]);
    }
    buffer[length] = u'\0';
    return *this;
}
