// The open dialog's filters for a recorded log, shared by "Log File:" and "Analyse Log...".
#pragma once

// Text logs stay the first choice; recordings are as often named .nmea or .log.
inline constexpr wchar_t kLogFileFilters[] =
    L"Log Files(*.txt)\0*.txt\0"
    L"NMEA logs (*.nmea;*.log;*.nma;*.txt)\0*.nmea;*.log;*.nma;*.txt\0"
    L"All files (*.*)\0*.*\0";
