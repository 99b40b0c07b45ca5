#include "panel/PanelConsole.h"

#include "base/WindowObject.h"
#include "panel/ConsoleEdit.h"

namespace {

bool SameFormat(const CHARFORMATW& a, const CHARFORMATW& b) {
    return a.dwMask == b.dwMask && a.dwEffects == b.dwEffects && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet &&
           a.bPitchAndFamily == b.bPitchAndFamily && lstrcmpW(a.szFaceName, b.szFaceName) == 0;
}

} // namespace

PanelConsole::PanelConsole(const WindowObject& panel, HWND& console, CHARFORMATW& format,
                           FrameClock& frame)
    : panel(panel), console(console), format(format), frame(frame) {}

void PanelConsole::Attach() {
    format = CHARFORMATW{};
    format.cbSize = sizeof format;
    SendMessageW(console, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    batch.Attach(console);
}

// Every line sets its colour; only a change ends the run of lines that go in together.
void PanelConsole::SetColor(COLORREF color) {
    CHARFORMATW next = format;
    next.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE;
    next.dwEffects = 0;
    next.yOffset = 0;
    next.crTextColor = color;
    next.bCharSet = 0;
    next.bPitchAndFamily = 0;
    lstrcpynW(next.szFaceName, L"System", LF_FACESIZE);
    if (SameFormat(next, format)) {
        return;
    }
    batch.Write();
    format = next;
}

void PanelConsole::Append(const wchar_t* text) {
    if (!console) {
        return;
    }
    if (!paintHeld) {
        HoldConsolePaint(console);
        paintHeld = true;
    }
    batch.Add(text);
    if (frame.Change(panel.hwnd)) {
        EndFrame();
    }
}

void PanelConsole::EndFrame() {
    frame.End(panel.hwnd);
    batch.Write();
    ShowConsoleFrame(console);
    paintHeld = false;
}

void PanelConsole::Rescale(int dpi) {
    if (!console) {
        return;
    }
    batch.Write();
    format.yHeight = ConsoleTextTwips(console, dpi);
    CHARFORMATW sizeAndFace = format;
    sizeAndFace.dwMask = CFM_SIZE | CFM_FACE;
    SendMessageW(console, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&sizeAndFace));
}

void PanelConsole::SetText(const wchar_t* text) {
    if (!console) {
        return;
    }
    frame.End(panel.hwnd);
    batch.Discard();
    console = ReplaceConsoleText(console, text);
    // The colour in force stays in force for the lines that follow, also in a new control.
    SendMessageW(console, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    batch.Attach(console);
    EndFrame();
}
