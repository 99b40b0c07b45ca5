// Holds a slim reader/writer lock exclusively for a scope.
#pragma once

#include <windows.h>

class SrwLockGuard {
public:
    explicit SrwLockGuard(SRWLOCK& lock) : lock(lock) { AcquireSRWLockExclusive(&lock); }
    ~SrwLockGuard() { ReleaseSRWLockExclusive(&lock); }
    SrwLockGuard(const SrwLockGuard&) = delete;
    SrwLockGuard& operator=(const SrwLockGuard&) = delete;

private:
    SRWLOCK& lock;
};
