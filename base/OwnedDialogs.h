// What the owned modeless windows share: opening one or fronting the open one, and asking for a
// recorded log with the same filters everywhere.
#pragma once

#include "base/WindowObject.h"

// Makes the dialog templateId for object, owned by owner, or brings the open one to the front.
// It opens where it was last closed (moved into the screen if that has changed), else beside the
// owner and clear of the other windows the owner owns.
void OpenOwnedDialog(WindowObject& object, int templateId, HWND owner);

// Keeps the place of a closing owned dialog for its next opening; call it on WM_DESTROY.
void RememberOwnedDialogPlace(int templateId, HWND window);

// The open dialog for a recorded log; false when the user chose none.
bool ChooseLogFile(HWND owner, const wchar_t* title, wchar_t (&path)[MAX_PATH]);
// The same for a file of predicted orbits.
bool ChooseEpoFile(HWND owner, wchar_t (&path)[MAX_PATH]);
