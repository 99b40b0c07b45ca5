// Two recorded sources read side by side for a comparison: each stream gives its epochs in file
// order, and the one whose next epoch has the earlier receiver time goes first, so the pairing
// sees them as two live ports would send them and never holds more than a few.
#pragma once

#include "compare/Comparison.h"

#include <optional>

class EpochStream {
public:
    // None at the end of the source.
    virtual std::optional<EpochRecord> Next() = 0;

protected:
    ~EpochStream() = default;
};

// Feeds every epoch of both streams to the comparison and finishes it.
void CompareStreams(EpochStream& a, EpochStream& b, Comparison& comparison);
