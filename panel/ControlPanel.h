// Upper pane: port and baud lists, the command buttons and the console of received lines.
// Every button and check box becomes a private message to the owner (the main window).
#pragma once

#include "base/DialogScale.h"
#include "base/FrameClock.h"
#include "base/WindowObject.h"
#include "panel/PanelConsole.h"

#include <richedit.h>

class ControlPanel final : public WindowObject {
public:
    ControlPanel();
    ~ControlPanel() override;

    int Create(HWND parent);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    // Colour (COLORREF) of the text inserted next into the console.
    void SetConsoleColor(COLORREF color);

    // The console for the rest of the program. Appends go in at the current selection; its
    // repaints are batched so a fast receiver does not stall the UI thread.
    void AppendToConsole(const wchar_t* text);
    int ConsoleLineCount() const;
    // Replaces the whole console text (empties it, or shows an error such as "ComPort ERROR!!").
    void SetConsoleText(const wchar_t* text);

    // Small conveniences for the other subsystems, which reach controls by identifier.
    HWND Control(int id) const { return GetDlgItem(hwnd, id); }
    void EnableControl(int id, bool enable) const { EnableWindow(Control(id), enable); }
    void SetControlText(int id, const wchar_t* text) const { SetDlgItemTextW(hwnd, id, text); }
    // The Start/Close button's text and the controls that only an open (or closed) port allows;
    // opening also empties the console and the version fields.
    void ShowPortState(bool open);
    // The controls, their font and the console's text moved to a monitor of another scale.
    void Rescale(int toDpi);

    CHARFORMATW charFormat{};
    // ConsoleEdit from OnInitDialog on; made anew when a long one is emptied.
    HWND console = nullptr;
    HWND owner = nullptr;    // the main window; set by MainWindow::Create
    LONG portOpen = 0;       // written only by the port toggle
    FrameClock consoleFrame; // console repaints are off until the frame ends

private:
    void OnInitDialog();
    void OnCommand(int id);
    void OnTimer(UINT_PTR id);
    void OnPaint(HWND window);
    LRESULT Ask(UINT message) const;
    void OnStart();
    void OnReset(UINT message);
    void OnSend();
    void PostCheckBox(int id, UINT switchOn) const;
    template <size_t N> void EnableControls(const int (&ids)[N], bool enable) const;
    void OnScanButton();
    void ScanPorts();
    void RebuildPortList();

    PanelConsole consoleGlue{*this, console, charFormat, consoleFrame};
    LONG scanBusy = 0;
    DialogScale scale;
};
