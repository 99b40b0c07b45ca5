// The one place that reads the program's decoded state into an analysis sample; the rest of
// the analysis knows only EpochSample.
#pragma once

#include "analysis/EpochSample.h"
#include "skyview/SkyData.h"

// offsetMinutes: local time minus UTC of the shown date and time (0 when they are UTC).
EpochSample SampleFromSkyData(const SkyData& sky, int offsetMinutes);
