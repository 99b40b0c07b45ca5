#include "base/OwnedDialogs.h"

#include "base/DpiScale.h"

#include <commdlg.h>

void OpenOwnedDialog(WindowObject& object, int templateId, HWND owner) {
    if (object.hwnd != nullptr) {
        if (IsIconic(object.hwnd)) {
            ShowWindow(object.hwnd, SW_RESTORE);
        }
        SetForegroundWindow(object.hwnd);
        BringWindowToTop(object.hwnd);
        return;
    }
    const HWND window = CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(templateId), owner,
                                           ObjectDialogProc, reinterpret_cast<LPARAM>(&object));
    if (window != nullptr) {
        // Beside the main window rather than over its console and sky view.
        RECT frame{};
        GetWindowRect(window, &frame);
        const RECT place = BesideWindow(owner, frame.right - frame.left, frame.bottom - frame.top);
        SetWindowPos(window, nullptr, place.left, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(window, SW_SHOW);
    }
}

namespace {

bool ChooseFile(HWND owner, const wchar_t* title, const wchar_t* filter,
                wchar_t (&path)[MAX_PATH]) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title;
    dialog.Flags =
        OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameW(&dialog) != 0;
}

} // namespace

bool ChooseLogFile(HWND owner, const wchar_t* title, wchar_t (&path)[MAX_PATH]) {
    // Text logs stay the first choice; recordings are as often named .nmea or .log.
    return ChooseFile(owner, title,
                      L"Log Files(*.txt)\0*.txt\0"
                      L"NMEA logs (*.nmea;*.log;*.nma;*.txt)\0*.nmea;*.log;*.nma;*.txt\0"
                      L"All files (*.*)\0*.*\0",
                      path);
}

bool ChooseEpoFile(HWND owner, wchar_t (&path)[MAX_PATH]) {
    return ChooseFile(owner, L"Load EPO",
                      L"EPO files (*.dat;*.epo;*.bin)\0*.dat;*.epo;*.bin\0All files (*.*)\0*.*\0",
                      path);
}
