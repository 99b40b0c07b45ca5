// The session with the receiver: the one open COM port or replay file, its reader thread, the
// "Start GPS" toggle and the writing of command sentences. The main window owns the one session.
#pragma once

#include <windows.h>

class WindowObject;

class ControlPanel;
class SentenceIntake;
class SkyView;

constexpr DWORD BaudRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
constexpr DWORD kDefaultBaudRate = 4800;

class PortSession {
public:
    PortSession(ControlPanel& panel, SkyView& skyView, SentenceIntake& intake);
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    // "Start GPS" / "Close GPS" of owner's panel: opens the chosen port at the chosen rate, or
    // closes the open one.
    LRESULT TogglePort(HWND owner);
    // Opens portText (a friendly name with "(COM", "Log File" for replay, or a device name) and
    // starts the reader, which sends UM_NMEA_LINE to owner for every line. 1 on success.
    int OpenPort(HWND owner, wchar_t* portText, int baudIndex);
    // The same at a rate that is not in BaudRates (a rate typed into the baud box).
    int OpenPortAtRate(HWND owner, wchar_t* portText, DWORD baudRate);
    int ClosePort();
    // Writes sentence and CR LF to the open port. 1 when written; 0 on failure and during replay.
    int SendSentence(const wchar_t* sentence);
    bool IsOpen() const { return portHandle != INVALID_HANDLE_VALUE; }
    bool ReplayOpen() const { return replayOpen; }

    // Told of every sentence written (UM_COMMAND_WRITTEN) while its window exists.
    const WindowObject* writeWatcher = nullptr;

    HANDLE portHandle = INVALID_HANDLE_VALUE; // written on the UI thread only
    volatile LONG running = 0;                // 1 while the reader is to go on reading

private:
    struct ReaderStart;
    enum class ReadOutcome { Character, Nothing, Failed, Stopped };

    static DWORD WINAPI ReaderThread(void* parameter);
    ReadOutcome ReadCharacter(const ReaderStart& start, char16_t& character);
    void ClearPortErrors(const ReaderStart& start);
    bool StillReading(const ReaderStart& start);
    HANDLE TakePortHandle();
    void CloseTakenPort();

    ControlPanel& panel;
    SkyView& skyView;
    SentenceIntake& intake;

    // portHandle and generation change together under this lock, and a reader reads only while
    // the generation it was started for is current. So a stop that comes before the reader has
    // started still ends it, and a closed handle value that the system hands out again for the
    // next port is never read by the old reader.
    SRWLOCK handleLock = SRWLOCK_INIT;
    LONG generation = 0;
    bool replayOpen = false; // UI thread only: nothing is ever written into a replay file
};
