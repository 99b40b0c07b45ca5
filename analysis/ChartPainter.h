// Draws a chart of the analysis with GDI, through the same pixel mapping as the report's SVG.
#pragma once

#include "analysis/Charts.h"

#include <windows.h>

void PaintChart(HDC dc, const Chart& chart, const RECT& area);
