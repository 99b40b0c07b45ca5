// Answers the next open-file dialog from inside its modal loop, as a user who types a path and
// presses OK: for the tests that start a replay or read a log through the program's own dialog.
// Message boxes that ask a question are answered the same way.
#pragma once

#include <string>

// Call before the action that shows the dialog.
void AnswerNextFileDialog(const std::wstring& path);

// Presses button (IDYES, IDNO ...) in the next message box titled title.
void AnswerNextMessageBox(const std::wstring& title, int button);
