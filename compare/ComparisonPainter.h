// Draws the comparison's two charts with GDI, from the same chart data and mapping as the page:
// the per-satellite differences as bars grouped by system above, the difference against
// elevation with the mean per 5 degrees below.
#pragma once

#include "compare/ComparisonCharts.h"

#include <windows.h>

#include <string>

// difference: what the y axes show, "A - B, dB-Hz" in the sources' names. Margins and marks are
// 96-dpi pixels scaled to dpi; the text takes the font selected into dc.
void PaintComparisonCharts(HDC dc, const RECT& area, const ComparisonFigures& figures,
                           const Comparison& comparison, const std::wstring& difference, int dpi);
