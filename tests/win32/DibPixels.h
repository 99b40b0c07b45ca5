// Reads back what a device context shows, through a top-down 32-bit DIB section, for the tests
// that check painted pixels (in-process and from the end-to-end driver).
#pragma once

#include <windows.h>

#include <vector>

// COLORREF values of width by height pixels from (x, y) of source, row by row from the top;
// empty when no DIB section can be made.
std::vector<COLORREF> ReadDibPixels(HDC source, int x, int y, int width, int height);
