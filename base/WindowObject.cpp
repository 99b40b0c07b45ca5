// Binding of windows and dialogs to their objects through the user-data slot.
#include "base/WindowObject.h"

HINSTANCE AppInstance = nullptr;

namespace {

WindowObject* BoundObject(HWND window) {
    return reinterpret_cast<WindowObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Bind(HWND window, WindowObject* object) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (object) {
        object->hwnd = window;
    }
}

// WM_NCDESTROY is the last message a window gets: once the object has heard it, the object
// keeps no handle to a window that is gone, and the window no pointer to the object.
LRESULT Deliver(WindowObject& object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = object.HandleMessage(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (object.hwnd == window) {
            object.hwnd = nullptr;
        }
    }
    return result;
}

// DefDlgProcW calls the dialog's own procedure first, so for an unbound dialog it would come
// straight back here. The inner call answers FALSE, which lets the dialog manager do its default.
thread_local HWND unboundDefaultDialog = nullptr;

INT_PTR UnboundDialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (unboundDefaultDialog == dialog) {
        return FALSE;
    }
    const HWND outer = unboundDefaultDialog;
    unboundDefaultDialog = dialog;
    const LRESULT result = DefDlgProcW(dialog, message, wParam, lParam);
    unboundDefaultDialog = outer;
    return result;
}

} // namespace

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        Bind(window, static_cast<WindowObject*>(create->lpCreateParams));
    }
    if (WindowObject* object = BoundObject(window)) {
        return Deliver(*object, window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK ObjectDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
    if (message == WM_INITDIALOG) {
        Bind(dialog, reinterpret_cast<WindowObject*>(lParam));
    } else if (message == WM_SETFONT) {
        // Every template carries a font; no object ever sees this message.
        return 0;
    }
    if (WindowObject* object = BoundObject(dialog)) {
        return Deliver(*object, dialog, message, wParam, lParam);
    }
    return UnboundDialogDefault(dialog, message, wParam, lParam);
}
