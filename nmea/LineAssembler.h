// Line assembly of the port reader, the batch decoder and the fuzzer: received characters become
// lines of at most 510 characters plus the line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class LineAssembler {
public:
    static constexpr size_t kMaxCharacters = 510;
    static constexpr size_t kBufferUnits = 512; // characters, line feed, terminator

    enum class Step { Stored, LineComplete, Dropped };

    // Adds one received character. LineComplete: Text() holds the line with its line feed.
    // Dropped: the line outgrew kMaxCharacters; this character and the stored ones are gone.
    // Either way the assembler starts a fresh line with the next character.
    // Inline: it runs for every received character.
    Step Add(char16_t unit) {
        // A character after the 511th stored one is refused even when it is the line feed.
        if (count > kMaxCharacters) {
            count = 0;
            return Step::Dropped;
        }
        buffer[count] = unit;
        if (unit == u'\n') {
            buffer[count + 1] = 0;
            count = 0;
            return Step::LineComplete;
        }
        ++count;
        return Step::Stored;
    }
    // Adds received bytes, each as FromByte makes it a character, by the rule of Add, and calls
    // onLine(Text()) for each line completed. A run of bytes up to a line feed that fits is
    // copied at once; only a line that outgrows the buffer goes one byte at a time.
    template <typename OnLine> void AddBytes(const uint8_t* bytes, size_t size, OnLine onLine) {
        const uint8_t* const end = bytes + size;
        while (bytes < end) {
            const void* lineFeed = std::memchr(bytes, '\n', static_cast<size_t>(end - bytes));
            const uint8_t* const runEnd =
                lineFeed != nullptr ? static_cast<const uint8_t*>(lineFeed) + 1 : end;
            AddRun(bytes, static_cast<size_t>(runEnd - bytes), onLine);
            bytes = runEnd;
        }
    }
    // The same for a run with no line feed before its last byte, as a caller that has found the
    // line feed already hands it over: the run is not searched again.
    template <typename OnLine> void AddRun(const uint8_t* bytes, size_t length, OnLine onLine) {
        if (count + length > kMaxCharacters + 1) {
            for (size_t i = 0; i < length; ++i) {
                if (Add(FromByte(bytes[i])) == Step::LineComplete) {
                    onLine(Text());
                }
            }
            return;
        }
        char16_t* const run = buffer + count;
        for (size_t i = 0; i < length; ++i) {
            run[i] = FromByte(bytes[i]);
        }
        count += length;
        if (length > 0 && bytes[length - 1] == '\n') {
            buffer[count] = 0;
            count = 0;
            onLine(Text());
        }
    }
    // Forgets a partial line (silence, a failed read, a stop).
    void Reset() { count = 0; }
    const char16_t* Text() const { return buffer; }

    // A received byte as a character: sign extension, so 0x80..0xFF become 0xFF80..0xFFFF.
    static char16_t FromByte(uint8_t byte) {
        return static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(byte)));
    }

private:
    char16_t buffer[kBufferUnits]{};
    size_t count = 0;
};
