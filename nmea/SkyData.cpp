/*
 * Resets the decoded state and tests a satellite number against its system's inclusive range.
 */
#include "nmea/SkyData.h"

void ClearSkyData(SkyData& data) {
    data = SkyData{};
}

bool BelongsTo(GnssSystem system, int number) {
    const NumberRange numbers = NumbersOf(system);
    return number >= numbers.first && number <= numbers.last;
}
