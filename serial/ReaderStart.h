// What the session hands its reader thread, and the lock that both sides take around the handle.
#pragma once

#include "serial/PortSession.h"

#include <cstdint>

// How a replay file holds its characters; a port always sends bytes.
enum class Encoding { Bytes, Utf16 };

// Holds the session's handle lock for its scope.
class HandleLockGuard {
public:
    explicit HandleLockGuard(SRWLOCK& lock) : lock(lock) { AcquireSRWLockExclusive(&lock); }
    ~HandleLockGuard() { ReleaseSRWLockExclusive(&lock); }
    HandleLockGuard(const HandleLockGuard&) = delete;
    HandleLockGuard& operator=(const HandleLockGuard&) = delete;

private:
    SRWLOCK& lock;
};

struct PortSession::ReaderStart {
    PortSession* session;
    HWND owner;
    LONG generation;
    Encoding encoding;
    bool replay;
    uint64_t skipped; // a byte order mark at the start of the file
};
