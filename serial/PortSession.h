// The session with the receiver: the one open COM port or replay file, its reader thread and the
// writing of command sentences. The main window owns the one session.
#pragma once

#include "base/PortChoices.h"
#include "serial/LineTap.h"
#include "serial/ReplayPace.h"

#include <windows.h>

#include <atomic>

class TaggedLines;
class WindowObject;

// lParam of UM_NMEA_LINE: what a replayed session recording holds besides the heard lines.
constexpr LPARAM kRecordedHeard = 0;
constexpr LPARAM kRecordedSent = 1; // a line the program had written to the module
constexpr LPARAM kRecordedNote = 2; // what had happened to the port

constexpr int kPortTextLength = 256;
// Whether portText, cut at its colon like every port text, is the replay entry.
bool IsReplayEntry(const wchar_t* portText);

class PortSession {
public:
    PortSession() = default;
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    // Opens portText (a friendly name with "(COM", the replay entry, or a device name) at
    // baudRate and starts the reader, which sends UM_NMEA_LINE to owner for every line, and posts
    // UM_PORT_LOST (wParam: Generation()) when the device has gone. 1 on success.
    int OpenPort(HWND owner, wchar_t* portText, DWORD baudRate);
    int ClosePort();
    // Closes at once, without the pauses that let a reader finish its line.
    void ClosePortNow();
    // Writes sentence and CR LF to the open port. 1 when written; 0 on failure and during replay.
    int SendSentence(const wchar_t* sentence);
    // The tick count as the last sentence was written, which UM_COMMAND_WRITTEN also carries.
    DWORD LastWriteMs() const { return lastWriteMs; }
    // Any thread: writes bytes as they are while the port opened as `generation` is still open.
    // Nothing is recorded: what goes out is binary, not lines.
    bool WriteBytes(const char* bytes, size_t size, LONG generation);
    bool IsOpen() const { return portHandle != INVALID_HANDLE_VALUE; }
    bool ReplayOpen() const { return replayOpen; }
    // Counts the open periods: a loss reported for an earlier one is old news.
    LONG Generation() const { return generation; }
    // Lines with a right checksum since the port was opened.
    LONG ValidLines() const { return validLines; }
    // The rate the open COM port was set to.
    DWORD BaudRate() const { return baudRate; }

    // Told of every sentence written (UM_COMMAND_WRITTEN) while its window exists.
    const WindowObject* writeWatcher = nullptr;
    // Told of every byte heard and written while it is set; set before any port opens.
    LineTap* tap = nullptr;

    HANDLE portHandle = INVALID_HANDLE_VALUE; // written on the UI thread only
    volatile LONG running = 0;                // 1 while the reader is to go on reading
    ReplayPace pace;

private:
    struct ReaderStart;
    enum class ReadOutcome { Bytes, Nothing, Failed, Stopped };

    static DWORD WINAPI ReaderThread(void* parameter);
    void ReadLines(const ReaderStart& start);
    ReadOutcome ReadChunk(const ReaderStart& start, void* buffer, DWORD size, DWORD& received);
    bool HandOver(const ReaderStart& start, const char16_t* line);
    // Replays bytes of a file that may be a session recording; false when the reader is to end.
    bool ReplayRecorded(const ReaderStart& start, HWND owner, TaggedLines& lines,
                        ReplayClock& clock, const uint8_t* bytes, DWORD size, uint64_t taken);
    bool PortGone(const ReaderStart& start);
    bool StillReading(const ReaderStart& start) const;
    HANDLE TakePortHandle();
    void CloseTakenPort();

    // portHandle and generation change together under this lock, and a reader reads only while
    // the generation it was started for is current. So a stop that comes before the reader has
    // started still ends it, and a closed handle value that the system hands out again for the
    // next port is never read by the old reader.
    SRWLOCK handleLock = SRWLOCK_INIT;
    std::atomic<LONG> generation{0};
    std::atomic<LONG> validLines{0};
    DWORD baudRate = 0;
    bool replayOpen = false; // UI thread only: nothing is ever written into a replay file
    DWORD lastWriteMs = 0;   // UI thread only
};
