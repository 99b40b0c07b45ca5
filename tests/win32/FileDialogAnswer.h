// Answers the next open-file dialog from inside its modal loop, as a user who types a path and
// presses OK: for the tests that start a replay or read a log through the program's own dialog.
#pragma once

#include <string>

// Call before the action that shows the dialog.
void AnswerNextFileDialog(const std::wstring& path);
