// Line assembly of the port reader, the batch decoder and the fuzzer: received characters become
// lines of at most 510 characters plus the line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "nmea/LowestBit.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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
            bytes += AddLine(bytes, static_cast<size_t>(end - bytes),
                             [&onLine](const char16_t* line, size_t) { onLine(line); });
        }
    }
    // Adds the bytes up to and with the first line feed, or all when there is none, by the same
    // rule; returns how many it took, and calls onLine(Text(), taken) when they end a line.
    // Where the vector unit is there, sixteen bytes a load are searched and widened at once
    // while they fit; the rest goes as AddRun takes it.
    template <typename OnLine> size_t AddLine(const uint8_t* bytes, size_t size, OnLine onLine) {
        size_t taken = 0;
#if defined(__SSE2__) || defined(_M_X64)
        constexpr size_t kBytesPerLoad = 16;
        while (size - taken >= kBytesPerLoad && count + kBytesPerLoad <= kMaxCharacters + 1) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + taken));
            // Sign extension, as FromByte: the high byte of each unit is its byte's sign.
            const __m128i signs = _mm_cmpgt_epi8(_mm_setzero_si128(), chunk);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + count),
                             _mm_unpacklo_epi8(chunk, signs));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + count + kBytesPerLoad / 2),
                             _mm_unpackhi_epi8(chunk, signs));
            const uint32_t feeds = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
            if (feeds != 0) {
                const size_t length = static_cast<size_t>(LowestBit(feeds)) + 1;
                count += length;
                taken += length;
                buffer[count] = 0;
                count = 0;
                onLine(Text(), taken);
                return taken;
            }
            count += kBytesPerLoad;
            taken += kBytesPerLoad;
        }
#endif
        const void* lineFeed = std::memchr(bytes + taken, '\n', size - taken);
        const size_t runEnd =
            lineFeed != nullptr
                ? static_cast<size_t>(static_cast<const uint8_t*>(lineFeed) - bytes) + 1
                : size;
        AddRun(bytes + taken, runEnd - taken,
               [&onLine, runEnd](const char16_t* line) { onLine(line, runEnd); });
        return runEnd;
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
    void Reset() {
        count = 0;
    }
    const char16_t* Text() const {
        return buffer;
    }

    // A received byte as a character: sign extension, so 0x80..0xFF become 0xFF80..0xFFFF.
    static char16_t FromByte(uint8_t byte) {
        return static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(byte)));
    }
    // The received bytes a line was made of, each character back to its byte.
    static std::string Bytes(const char16_t* line) {
        std::string bytes;
        for (; *line != 0; ++line) {
            bytes += static_cast<char>(*line & 0xFF);
        }
        return bytes;
    }

private:
    char16_t buffer[kBufferUnits]{};
    size_t count = 0;
};
