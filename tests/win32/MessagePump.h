// Message pumping for in-process window tests: deliver what is queued instead of sleeping.
#pragma once

#include <windows.h>

// Dispatches everything queued for this thread. Returns the exit code of a quit message met on
// the way (which is consumed, so no later modal loop ends early), or -1 when there was none.
inline int DrainMessages() {
    int quitCode = -1;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode = static_cast<int>(message.wParam);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quitCode;
}

// Pumps until done() holds or the time runs out; true when done() held.
template <typename Condition> bool PumpUntil(Condition done, DWORD timeoutMs = 5000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > end) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        DrainMessages();
    }
    return true;
}

// Sets or clears the Ctrl key in this thread's key state, which accelerator translation reads.
inline void SetControlKey(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    keys[VK_LCONTROL] = keys[VK_CONTROL];
    SetKeyboardState(keys);
}
