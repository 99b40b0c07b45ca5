#include "app/AboutDialog.h"

#include "base/Messages.h"
#include "res/resource.h"

AboutDialog::AboutDialog(HWND parent) {
    DialogBoxParamW(AppInstance, MAKEINTRESOURCEW(IDD_ABOUT), parent, ObjectDialogProc,
                    reinterpret_cast<LPARAM>(this));
}

LRESULT AboutDialog::HandleMessage(HWND /*window*/, UINT message, WPARAM wParam,
                                   LPARAM /*lParam*/) noexcept {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: return OnCommand(LOWORD(wParam));
    default: return FALSE;
    }
}

// IDCANCEL comes from Escape and from the close box; Enter (IDOK) leaves the box open.
LRESULT AboutDialog::OnCommand(int command) {
    if (command != IDCANCEL) {
        return FALSE;
    }
    EndDialog(hwnd, IDCANCEL);
    return TRUE;
}
