// stwfields: fills the panel's edit fields and sets or reads its check boxes and enabled states
// in a running stellwen.exe, for the end-to-end tests of the hidden command and log controls.
// stwdrive then presses the buttons and boxes.
//
//   stwfields.exe COMMAND ARGS [COMMAND ARGS]...
//   set-text ID TEXT     set the text of control ID
//   check ID 0|1         set check box ID without a click (the click comes from stwdrive press)
//   checked ID           print 1 when check box ID is checked, else 0
//   enabled ID           print 1 when control ID is enabled, else 0
//   enable ID 0|1        disable or enable control ID, as the program itself does
//   repaint              have the sky view paint its present state again, and wait until it has
// The first command that fails ends the run with exit code 1.
#include "tests/e2e/Target.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

bool Step(const Target& target, const std::wstring& command, wchar_t** arguments, int& next,
          int count) {
    if (command == L"repaint") {
        // A replay at full speed can leave the last paint in the middle of an epoch.
        return RedrawWindow(target.Sky(), nullptr, nullptr,
                            RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (next + (command == L"checked" || command == L"enabled" ? 1 : 2) > count) {
        return false;
    }
    const HWND control = target.Control(_wtoi(arguments[next++]));
    if (!control) {
        return false;
    }
    if (command == L"set-text") {
        return SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arguments[next++]));
    }
    if (command == L"enable") {
        EnableWindow(control, _wtoi(arguments[next++]) != 0);
        return true;
    }
    if (command == L"check") {
        const WPARAM state = _wtoi(arguments[next++]) ? BST_CHECKED : BST_UNCHECKED;
        SendMessageW(control, BM_SETCHECK, state, 0);
        return true;
    }
    if (command == L"checked") {
        std::printf("%d\n", SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return true;
    }
    if (command == L"enabled") {
        std::printf("%d\n", IsWindowEnabled(control) ? 1 : 0);
        return true;
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Target target;
    if (!target.Find()) {
        std::fprintf(stderr, "stwfields: no Stellwen window\n");
        return 1;
    }
    for (int next = 1; next < argc;) {
        const std::wstring command = argv[next++];
        if (!Step(target, command, argv, next, argc)) {
            std::fprintf(stderr, "stwfields: %ls failed\n", command.c_str());
            return 1;
        }
    }
    std::fflush(stdout);
    return 0;
}
