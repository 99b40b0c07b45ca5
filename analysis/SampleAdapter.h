// The one place that turns the core's epoch record into an analysis sample; the rest of the
// analysis knows only EpochSample.
#pragma once

#include "analysis/EpochSample.h"
#include "nmea/EpochRecord.h"

EpochSample SampleFromRecord(const EpochRecord& record);
