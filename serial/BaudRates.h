// The rates that the panel's baud box offers, in its order. The box carries each entry's rate as
// item data, so what is shown and what is opened come from this one table.
#pragma once

#include <windows.h>

constexpr DWORD BaudRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
// Preselected, and taken when the box holds nothing usable.
constexpr DWORD kDefaultBaudRate = 4800;
