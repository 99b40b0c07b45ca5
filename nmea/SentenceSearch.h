// Where a received line's sentence stands: bytes before its "$" (a port's noise, binary output)
// and a sentence cut off by the next, glued to it, cost the whole sentence nothing.
#pragma once

#include "nmea/SentenceRoute.h"

#include <cstddef>

struct CarriedSentence {
    const char16_t* start; // the first "$" of the sentence's run of them ("$$GNRMC")
    Address address;
    bool checksumRight;
};

// line: length units, normally ending in its line end. The sentence from the line's first "$";
// when that one's checksum is wrong or missing, the first later "$" whose sentence, to the
// line's end, has a right one. With none, the first, checksumRight false; a line without "$" is
// judged whole. Text quoted inside a sentence whose checksum is right is never taken for a
// sentence.
CarriedSentence SentenceOf(const char16_t* line, size_t length);
