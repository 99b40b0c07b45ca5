// A comparison written out for people and programs: one JSON object, one self-contained HTML page
// (inline SVG, nothing loaded, every name and text from the sources escaped), and two CSV tables,
// the paired epochs and the per-satellite differences. Each returns false when the file could
// not be written.
#pragma once

#include "compare/ComparisonFigures.h"

#include <cstdio>

bool WriteComparisonJson(std::FILE* file, const ComparisonFigures& figures,
                         const SourceNames& names);
bool WriteComparisonHtml(std::FILE* file, const Comparison& comparison,
                         const ComparisonFigures& figures, const SourceNames& names);
bool WritePairedEpochsCsv(std::FILE* file, const Comparison& comparison, const SourceNames& names);
bool WriteSatellitesCsv(std::FILE* file, const ComparisonFigures& figures,
                        const SourceNames& names);
