// The console's glue: appends held back until the frame ends, the colour of the next text and the
// replacing of the whole text. It works on the panel's own console fields, which the rest of the
// program reads.
#pragma once

#include "base/FrameClock.h"
#include "panel/ConsoleBatch.h"

#include <windows.h>

#include <richedit.h>

class WindowObject;

class PanelConsole {
public:
    // panel: the window whose timer ends a frame; console and format: its fields.
    PanelConsole(const WindowObject& panel, HWND& console, CHARFORMATW& format, FrameClock& frame);
    PanelConsole(const PanelConsole&) = delete;
    PanelConsole& operator=(const PanelConsole&) = delete;

    // The console has just been made: its format is read from it.
    void Attach();
    void SetColor(COLORREF color);
    void Append(const wchar_t* text);
    int LineCount() const { return batch.LineCount(); }
    void SetText(const wchar_t* text);
    // The text there and to come at the height for dpi, in its own face again after the panel's
    // rescaled font was set on the console too.
    void Rescale(int dpi);
    // Also after the frame clock has ended the frame itself, or when none is open.
    void EndFrame();

private:
    const WindowObject& panel;
    HWND& console;
    CHARFORMATW& format;
    FrameClock& frame;
    bool paintHeld = false;     // the frame's first line has turned repaints off
    ConsoleBatch batch{format}; // the frame's lines wait here
};
