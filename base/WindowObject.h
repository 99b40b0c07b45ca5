// Base of every window object: a window is bound to its object through GWLP_USERDATA.
#pragma once

#include <windows.h>

class WindowObject {
public:
    virtual ~WindowObject() = default;
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept = 0;

    // Set by the binding procedure, not by the constructor; null again once the window is gone.
    HWND hwnd = nullptr;
};

// The module whose resources every window and dialog is made from; stored by the main window's
// Create.
extern HINSTANCE AppInstance;

// Timers of the program's windows, in one list so that no two meet on one window.
enum TimerId : UINT_PTR {
    kFrameTimer = 1,              // a pane's frame clock, on the pane's own window
    TIMER_DEVICE_SETTLE = 4096,   // main window
    TIMER_AUTO_SEND = 4098,       // main window
    TIMER_BAUD_SEARCH = 4099,     // main window
    TIMER_REOPEN = 4100,          // main window
    TIMER_REPLAY_PROGRESS = 4101, // main window
    TIMER_EPOCH_SILENCE = 4102,   // main window
    TIMER_COMPARE_REFRESH = 4103, // Compare window
};

// Window procedure of the program's window class; the creation parameter is the object.
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Dialog procedure of every dialog; the initialisation parameter is the object.
INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
