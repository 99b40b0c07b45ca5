// The program's process-wide values back at their start, for fixtures that make one window after
// another in one process. AppInstance is this test program, whose resources hold the templates.
#pragma once

#include "app/MainWindow.h"
#include "control/LogFile.h"

inline void ResetProcessState() {
    AppInstance = GetModuleHandleW(nullptr);
    Initialising = 0;
    SettlePending = 0;
    LogFileHandle = INVALID_HANDLE_VALUE;
    LogEnabled = 0;
    SnrOffset = 0;
}
