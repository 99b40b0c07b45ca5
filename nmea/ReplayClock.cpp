#include "nmea/ReplayClock.h"

#include "nmea/FieldTable.h"
#include "nmea/SentenceRoute.h"

namespace {

// Length of the address between "$" and the first comma; 0 when the line has none that fits.
int AddressLength(const char16_t* line, int capacity) {
    if (line[0] != u'$') {
        return 0;
    }
    for (int i = 1; i < capacity; ++i) {
        if (line[i] == u',') {
            return i - 1;
        }
        if (line[i] == 0) {
            return 0;
        }
    }
    return 0;
}

bool SameText(const char16_t* a, const char16_t* b, int length) {
    for (int i = 0; i < length; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Sets of GSV messages repeat within an epoch, so they never mark one.
bool IsSatellitesInView(const char16_t* address, int length) {
    return length == 5 && SameText(address + 2, u"GSV", 3);
}

} // namespace

int32_t SentenceTimeOfDayMs(const char16_t* line) {
    const Address address = AddressOf(line);
    int32_t milliseconds = -1;
    return SentenceTimeOfDay(address, RouteOf(address).decoder, milliseconds) ? milliseconds : -1;
}

ReplayClock::Pace ReplayClock::Next(const char16_t* line) {
    const int32_t time = SentenceTimeOfDayMs(line);
    if (time < 0) {
        return epochMs < 0 ? OpenUntimed(line) : Pace{};
    }
    Pace pace;
    if (epochMs >= 0 && time == epochMs) {
        return pace;
    }
    pace.opensEpoch = true;
    if (epochMs >= 0) {
        // Past midnight the time of day starts again from zero.
        pace.afterMs =
            static_cast<uint32_t>((time - epochMs + kMillisecondsPerDay) % kMillisecondsPerDay);
    } else if (anyEpoch) {
        pace.afterMs = kUntimedEpochMs;
    }
    if (pace.afterMs > kLongestGapMs) {
        pace.gapMs = pace.afterMs;
        pace.afterMs = kShortenedGapMs;
    }
    epochMs = time;
    anyEpoch = true;
    return pace;
}

ReplayClock::Pace ReplayClock::OpenUntimed(const char16_t* line) {
    const int length = AddressLength(line, kAddressUnits);
    if (length == 0 || IsSatellitesInView(line + 1, length)) {
        return {};
    }
    if (marker[0] == 0) {
        for (int i = 0; i < length; ++i) {
            marker[i] = line[1 + i];
        }
    } else if (marker[length] != 0 || !SameText(marker, line + 1, length)) {
        return {};
    }
    Pace pace;
    pace.opensEpoch = true;
    pace.afterMs = anyEpoch ? kUntimedEpochMs : 0;
    anyEpoch = true;
    return pace;
}
