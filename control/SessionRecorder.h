// Records a session with the receiver: every line heard and every line written, each after a TAG
// block with its host time, in session_YYYYMMDD_HHMMSS.nmea. The reader thread only hands its
// bytes over; a writer thread of the recorder's own puts them on disk, so a slow disk never holds
// up reading.
#pragma once

#include "serial/LineTap.h"

#include <windows.h>

#include <string>
#include <string_view>

class SessionRecorder final : public LineTap {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Makes the file, named for the local time now, in folder (with its trailing backslash).
    bool Start(const std::wstring& folder);
    // Writes everything handed over, then closes the file. False when a write failed.
    bool Stop();
    bool Recording() const;
    const std::wstring& Path() const { return path; }

    void Received(const char* bytes, size_t size, int64_t unixMs) override;
    void Written(const char* bytes, size_t size, int64_t unixMs) override;
    void Note(const char* text, int64_t unixMs) override;
    void SessionClosed() override { Stop(); }

private:
    static DWORD WINAPI WriterThread(void* parameter);
    void WriteAll();
    // Under the lock: one line after its TAG block.
    void Append(const char* bytes, size_t size, int64_t unixMs, std::string_view source,
                std::string_view text);
    // Under the lock: the received piece without its line feed yet, as a line of its own.
    void CutPartial();
    void WakeWriter(bool wasEmpty);

    mutable SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE handedOver = CONDITION_VARIABLE_INIT;
    bool recording = false;   // under lock
    bool stopping = false;    // under lock
    std::string pending;      // lines for the writer; under lock
    std::string partial;      // received bytes since the last line feed; under lock
    int64_t partialMs = 0;    // when the last of them arrived
    bool writeFailed = false; // writer thread until it has ended
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE writer = nullptr;
    std::wstring path;
};
