#include "app/MessageLoop.h"

int RunMessageLoop(HACCEL accelerators) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
            continue;
        }
        // Owned windows (the Receiver window) take Tab, Enter and their mnemonics.
        const HWND top = GetAncestor(message.hwnd, GA_ROOT);
        if (top != nullptr && GetWindow(top, GW_OWNER) != nullptr &&
            IsDialogMessageW(top, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
