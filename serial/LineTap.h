// What a session recorder is told by the port session: every received byte with its host time of
// arrival (on the reader thread), every sentence written to the module (on the UI thread) and
// what happened to the port. The session calls it; it never waits on it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class LineTap {
public:
    // Reader thread: bytes as they came from the port or the replay file, read at unixMs.
    virtual void Received(const char* bytes, size_t size, int64_t unixMs) = 0;
    // UI thread: the bytes written to the module, CR LF included.
    virtual void Written(const char* bytes, size_t size, int64_t unixMs) = 0;
    // Either thread: a port event worth a line of its own ("port lost", "port reopened").
    virtual void Note(const char* text, int64_t unixMs) = 0;
    // UI thread: the user closed the port ("Close GPS").
    virtual void SessionClosed() = 0;

protected:
    ~LineTap() = default;
};

// The host's UTC time as UNIX milliseconds.
inline int64_t HostUnixMs() {
    constexpr int64_t kUnixEpochIn100ns = 116444736000000000;
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const int64_t ticks =
        static_cast<int64_t>(static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
    return (ticks - kUnixEpochIn100ns) / 10000;
}
