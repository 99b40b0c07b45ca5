// Positions as metres east, north and up of a reference point on the WGS-84 ellipsoid, so
// errors read the same at every latitude.
#pragma once

struct Geodetic {
    double latitude;  // degrees
    double longitude; // degrees
    double height;    // metres above the ellipsoid (the analysis passes altitudes as given)
};

struct Ecef {
    double x, y, z; // metres
};

struct Enu {
    double east, north, up; // metres
};

Ecef ToEcef(const Geodetic& point);

// The point's offset from the reference in the reference's local east-north-up frame.
Enu ToEnu(const Geodetic& point, const Geodetic& reference);
