// The modal About box (dialog 101): the product's name and version, closed by Escape or the
// close box.
#pragma once

#include "base/WindowObject.h"

class AboutDialog final : public WindowObject {
public:
    // Runs the modal box at once and returns when it has been closed.
    explicit AboutDialog(HWND parent);

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

private:
    LRESULT OnCommand(int command);
};
