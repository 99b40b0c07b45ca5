// Formats into a fixed char16_t buffer; what does not fit is cut and the text stays terminated.
#pragma once

#include <cstddef>
#include <cstdint>

class TextBuilder {
public:
    template <size_t N> explicit TextBuilder(char16_t (&buffer)[N]) : TextBuilder(buffer, N) {}
    TextBuilder(char16_t* buffer, size_t capacity);

    TextBuilder& Append(const char16_t* text);
    // As "%.Nd": at least minDigits digits, zero-padded, after any sign.
    TextBuilder& AppendNumber(int64_t value, int minDigits = 1);

private:
    // Keeps room for the terminator, which each Append writes once at its end.
    void Store(char16_t c) {
        if (length + 1 < capacity) {
            buffer[length++] = c;
        }
    }

    char16_t* buffer;
    size_t capacity;
    size_t length = 0;
};
