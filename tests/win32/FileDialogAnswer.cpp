#include "tests/win32/FileDialogAnswer.h"

#include <windows.h>

namespace {

std::wstring AnswerPath;

// The replay's and the log analysis's open dialog, and the Receiver window's for orbit files.
HWND FileDialog() {
    for (const wchar_t* title : {L"WAVE Files", L"Load EPO"}) {
        if (const HWND dialog = FindWindowW(L"#32770", title)) {
            return dialog;
        }
    }
    return nullptr;
}

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = FileDialog();
    if (dialog == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    for (const int nameBox : {0x47C, 0x480}) { // cmb13 (explorer style), edt1
        SetDlgItemTextW(dialog, nameBox, AnswerPath.c_str());
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::wstring MessageBoxTitle;
int MessageBoxButton = IDCANCEL;

void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = FindWindowW(L"#32770", MessageBoxTitle.c_str());
    if (box == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(MessageBoxButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, MessageBoxButton)));
}

} // namespace

void AnswerNextMessageBox(const std::wstring& title, int button) {
    MessageBoxTitle = title;
    MessageBoxButton = button;
    SetTimer(nullptr, 0, 50, AnswerMessageBox);
}

void AnswerNextFileDialog(const std::wstring& path) {
    AnswerPath = path;
    SetTimer(nullptr, 0, 50, AnswerFileDialog);
}
