// A replayed file's lines as TaggedLines gives them, the bytes cut into reads of a given size;
// for the tests and the fuzzer.
#pragma once

#include "nmea/TaggedLines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SeenLine {
    TaggedLines::Kind kind;
    std::u16string text;
    bool hasTime;
    int64_t unixMs;

    bool operator==(const SeenLine& other) const {
        return kind == other.kind && text == other.text && hasTime == other.hasTime &&
               unixMs == other.unixMs;
    }
};

inline std::vector<SeenLine> ReadTaggedLines(const uint8_t* data, size_t size, size_t chunk) {
    TaggedLines lines;
    std::vector<SeenLine> seen;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t count = size - at < chunk ? size - at : chunk;
        lines.Add(data + at, count, [&seen](const TaggedLines::Line& line) {
            seen.push_back({line.kind, line.text, line.tag.hasTime, line.tag.unixMs});
            return true;
        });
    }
    return seen;
}
