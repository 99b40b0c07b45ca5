#include "MergedReading.h"

#include "compare/ReceiverClock.h"

#include <limits>

namespace {

struct Lookahead {
    EpochStream& stream;
    ReceiverClock clock;
    std::optional<EpochRecord> next;
    int64_t time = 0; // an epoch without time goes at once

    void Pull() {
        next = stream.Next();
        if (next) {
            time = clock.TimeOf(*next).value_or(std::numeric_limits<int64_t>::min());
        }
    }
};

} // namespace

void CompareStreams(EpochStream& a, EpochStream& b, Comparison& comparison) {
    Lookahead sides[kSideCount] = {{a, {}, {}}, {b, {}, {}}};
    sides[0].Pull();
    sides[1].Pull();
    while (sides[0].next || sides[1].next) {
        const int side =
            !sides[1].next || (sides[0].next && sides[0].time <= sides[1].time) ? 0 : 1;
        comparison.Add(static_cast<Side>(side), *sides[side].next);
        sides[side].Pull();
    }
    comparison.Finish();
}
