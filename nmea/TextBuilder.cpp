#include "nmea/TextBuilder.h"

TextBuilder::TextBuilder(char16_t* buffer, size_t capacity) : buffer(buffer), capacity(capacity) {
    buffer[0] = u'\0';
}

void TextBuilder::Put(char16_t c) {
    if (length + 1 < capacity) {
        buffer[length++] = c;
        buffer[length] = u'\0';
    }
}

TextBuilder& TextBuilder::Append(const char16_t* text) {
    for (; *text != u'\0'; ++text) {
        Put(*text);
    }
    return *this;
}

TextBuilder& TextBuilder::AppendNumber(int64_t value, int minDigits) {
    // Magnitude as unsigned so INT64_MIN needs no special case.
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        Put(u'-');
        magnitude = 0 - magnitude;
    }
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = count; i < minDigits; ++i) {
        Put(u'0');
    }
    while (count > 0) {
        Put(digits[--count]);
    }
    return *this;
}
