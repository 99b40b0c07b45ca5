// The one place that reads the program's decoded state into an analysis sample; the rest of
// the analysis knows only EpochSample.
#pragma once

#include "analysis/EpochSample.h"
#include "nmea/FixValues.h"
#include "nmea/SkyData.h"

// values: the epoch's fix numbers. offsetMinutes: local time minus UTC of the shown date and time
// (0 when they are UTC).
EpochSample SampleFromSkyData(const SkyData& sky, const FixValues& values, int offsetMinutes);
