// The console of received lines: a read-only Rich Edit 1.0 control whose repaints are batched
// into frames, so that a fast receiver costs one repaint a frame instead of one a line.
#pragma once

#include "base/FrameClock.h"

#include <windows.h>

constexpr UINT kConsoleFrameMs = FrameClock::kFrameMs;

// Created empty and hidden at its fixed place in the panel; null when the control cannot be made.
HWND CreateConsoleEdit(HWND panel);

// The console's text height at dpi, in the twips of its character formats.
LONG ConsoleTextTwips(HWND console, int dpi);

// Turns the console's repaints off until the frame shows what went in meanwhile.
void HoldConsolePaint(HWND console);

// Ends a frame: repaints the console once and scrolls the caret into view.
void ShowConsoleFrame(HWND console);

// Replaces the whole text and returns the console that now shows it. Wine's rich edit empties
// itself in a time that grows with the square of its lines (seconds for 2,000), so a long console
// is replaced by a new control in its place; a short one keeps its window, and so do the handles
// that others hold.
HWND ReplaceConsoleText(HWND console, const wchar_t* text);
