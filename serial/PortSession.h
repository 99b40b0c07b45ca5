// The one open COM port or replay file of the process and its reader thread.
#pragma once

#include <windows.h>

struct PortSession {
    HANDLE portHandle = INVALID_HANDLE_VALUE; // written on the UI thread only
    volatile LONG running = 0;                // 1 while the reader is to go on reading
};

extern PortSession Session;

constexpr DWORD BaudRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
constexpr DWORD kDefaultBaudRate = 4800;

// Opens portText (a friendly name with "(COM", "Log File" for replay, or a device name) and
// starts the reader, which sends UM_NMEA_LINE to owner for every line. 1 on success.
int OpenPort(HWND owner, wchar_t* portText, int baudIndex);
// The same at a rate that is not in BaudRates (a rate typed into the baud box).
int OpenPortAtRate(HWND owner, wchar_t* portText, DWORD baudRate);
int ClosePort();
// Writes sentence and CR LF to the open port. 1 when written; 0 on failure and during replay.
int SendSentence(const wchar_t* sentence);
