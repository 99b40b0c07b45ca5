// The running stellwen.exe as the automation program sees it: its windows, their texts and
// pixels, and its process's thread and handle counts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Target {
public:
    // Finds the main window (its class is the program's title); false when there is none.
    bool Find();

    HWND Main() const { return mainWindow; }
    HWND Panel() const { return panel; }
    HWND Sky() const { return sky; }
    // Looked up on every call: the program replaces the console when it empties a long one.
    HWND Console() const;
    HWND Control(int id) const { return GetDlgItem(panel, id); }

    // Zero-length texts when the window is gone or does not answer.
    static std::wstring Text(HWND window);
    // The length of the console's last line of text, -1 when it has none. Only numbers cross
    // between the processes: under Wine, answering another process's EM_GETLINE has ended the
    // program (its reply overran the server's request pipe).
    static LRESULT LastLineLength(HWND console);
    // Pixels of exactly this colour in the window, read back from the screen.
    static long CountPixels(HWND window, COLORREF color);
    // A hash of what the window shows on the screen; it changes when the window repaints.
    static size_t PictureHash(HWND window);

    DWORD ProcessId() const { return processId; }
    // -1 when the process cannot be read.
    long ThreadCount() const;
    long HandleCount() const;
    bool Answers(DWORD timeoutMs) const;
    // Closes the main window and waits until the process has ended.
    bool CloseAndWait(DWORD timeoutMs) const;

private:
    // The window's pixels as COLORREF values, as far as the screen shows them.
    static std::vector<COLORREF> ScreenPixels(HWND window);

    HWND mainWindow = nullptr;
    HWND panel = nullptr;
    HWND sky = nullptr;
    DWORD processId = 0;
};
