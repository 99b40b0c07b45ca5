// The program's message loop: accelerators go to the window that received the keystroke.
#pragma once

#include <windows.h>

// Runs until the quit message and returns its exit code.
int RunMessageLoop(HACCEL accelerators);
