// Base of every window object: a window is bound to its object through GWLP_USERDATA.
#pragma once

#include <windows.h>

class WindowObject {
public:
    virtual ~WindowObject() = default;
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept = 0;

    HWND hwnd = nullptr; // set by the binding procedure, not by the constructor
};

// Window procedure of the program's window class; the creation parameter is the object.
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Dialog procedure of every dialog; the initialisation parameter is the object.
INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
