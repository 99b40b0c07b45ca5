// Where a satellite stands on the sky plot: centre (77, 77), 0.7 pixel per degree from the
// zenith, north up, east to the right.
#pragma once

#include <cstdint>

struct SkyPoint {
    int32_t x;
    int32_t y;
};

// Elevation and azimuth in whole degrees. Truncates toward zero, so the south horizon lands
// on y = 139, not 140.
SkyPoint SkyPosition(int32_t elevation, int32_t azimuth);
