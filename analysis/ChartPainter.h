// Draws a chart of the analysis with GDI, through the same pixel mapping as the report's SVG.
#pragma once

#include "analysis/Charts.h"

#include <windows.h>

// Its margins, pens and offsets are 96-dpi pixels scaled to dpi; the text takes the font selected
// into dc.
void PaintChart(HDC dc, const Chart& chart, const RECT& area, int dpi);
