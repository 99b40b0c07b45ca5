// Process-wide log state: the log file of valid received lines and the shown-SNR offset.
#pragma once

#include <windows.h>

extern HANDLE LogFileHandle; // INVALID_HANDLE_VALUE while no log is open
extern LONG LogEnabled;
extern LONG SnrOffset; // added to shown signal ratios while a log is open
