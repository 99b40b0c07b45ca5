// What the panel's port and baud lists offer and the port session opens, so neither room reaches
// into the other for it.
#pragma once

#include <windows.h>

// The port list's last entry, which opens a replay file.
constexpr wchar_t kReplayEntry[] = L"Log File:";

// The rates that the panel's baud box offers, in its order. The box carries each entry's rate as
// item data, so what is shown and what is opened come from this one table.
constexpr DWORD BaudRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
// Preselected, and taken when the box holds nothing usable.
constexpr DWORD kDefaultBaudRate = 4800;
