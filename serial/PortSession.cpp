// Opening and closing the port or replay file, and the writing of command sentences; the reader
// thread is in PortReader.cpp.
#include "base/Messages.h"
#include "base/OwnedDialogs.h"
#include "base/SrwLockGuard.h"
#include "base/WindowObject.h"
#include "nmea/CommandLimit.h"
#include "serial/ReaderStart.h"

#include <cstdint>
#include <cwchar>
#include <iterator>
#include <memory>

namespace {

constexpr size_t kMaxDevicePath = 127;
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\";
constexpr size_t kDevicePrefixLength = 4;
constexpr size_t kSentenceBytes = kMaxCommandLength + 3; // CR, LF and a terminating zero
constexpr DWORD kClosePauseMs = 100;
// A read with nothing to take waits this long for the first byte. Kept short because Wine returns
// a read only when this wait is over, however early its bytes came.
constexpr DWORD kFirstByteWaitMs = 10;
constexpr DWORD kWriteTimeoutMs = 100;

} // namespace

// Ends the current open period: the running reader stops at its next read.
HANDLE PortSession::TakePortHandle() {
    SrwLockGuard guard(handleLock);
    ++generation;
    const HANDLE taken = portHandle;
    portHandle = INVALID_HANDLE_VALUE;
    pace.Wake(); // a reader that waits for its next epoch stops waiting
    return taken;
}

void PortSession::CloseTakenPort() {
    const HANDLE taken = TakePortHandle();
    replayOpen = false;
    if (taken != INVALID_HANDLE_VALUE) {
        CloseHandle(taken);
    }
}

namespace {

// The title is the one the program has always shown.
bool ChooseReplayFile(HWND owner, wchar_t (&path)[MAX_PATH]) {
    return ChooseLogFile(owner, L"WAVE Files", path);
}

// "\\.\" and the port name: what stands between "(" and ")" of a friendly name with "(COM",
// otherwise the whole text. False for a text that names no device the path can hold.
bool DevicePath(const wchar_t* portText, wchar_t (&path)[kMaxDevicePath + 1]) {
    const wchar_t* name = portText;
    size_t length = wcslen(portText);
    if (const wchar_t* com = wcsstr(portText, L"(COM")) {
        name = com + 1;
        const wchar_t* end = wcschr(name, L')');
        if (end == nullptr) {
            return false;
        }
        length = static_cast<size_t>(end - name);
    }
    if (kDevicePrefixLength + length > kMaxDevicePath) {
        return false;
    }
    wmemcpy(path, kDevicePrefix, kDevicePrefixLength);
    wmemcpy(path + kDevicePrefixLength, name, length);
    path[kDevicePrefixLength + length] = 0;
    return true;
}

void ConfigureComPort(HANDLE port, DWORD baudRate) {
    DCB control{};
    control.DCBlength = sizeof control;
    GetCommState(port, &control);
    control.BaudRate = baudRate;
    control.ByteSize = 8;
    control.Parity = NOPARITY;
    control.StopBits = ONESTOPBIT;
    control.fBinary = TRUE;
    control.fParity = FALSE;
    control.fOutxCtsFlow = FALSE;
    control.fOutxDsrFlow = FALSE;
    control.fDtrControl = DTR_CONTROL_DISABLE;
    control.fDsrSensitivity = FALSE;
    control.fOutX = FALSE;
    control.fInX = FALSE;
    control.fNull = FALSE;
    control.fRtsControl = RTS_CONTROL_DISABLE;
    control.fAbortOnError = TRUE;
    SetCommState(port, &control);

    // A read returns at once with what has arrived, or waits up to kFirstByteWaitMs for the first
    // byte and returns with it.
    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(port, &timeouts);
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = kFirstByteWaitMs;
    timeouts.WriteTotalTimeoutMultiplier = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    SetCommTimeouts(port, &timeouts);

    DWORD errors = 0;
    ClearCommError(port, &errors, nullptr);
    PurgeComm(port, PURGE_TXCLEAR);
    PurgeComm(port, PURGE_RXCLEAR);
    ClearCommError(port, &errors, nullptr);
}

// The program's own logs are UTF-16LE with a byte order mark; any other file is read byte for
// byte from its start.
Encoding ReplayEncoding(HANDLE file) {
    uint8_t mark[2] = {};
    DWORD received = 0;
    if (ReadFile(file, mark, sizeof mark, &received, nullptr) && received == sizeof mark &&
        mark[0] == 0xFF && mark[1] == 0xFE) {
        return Encoding::Utf16;
    }
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    return Encoding::Bytes;
}

} // namespace

bool IsReplayEntry(const wchar_t* portText) {
    constexpr size_t kLength = std::size(kReplayEntry) - 2; // without the colon and the terminator
    return wcsncmp(portText, kReplayEntry, kLength) == 0 && portText[kLength] == L'\0';
}

int PortSession::OpenPort(HWND owner, wchar_t* portText, DWORD rate) {
    CloseTakenPort();

    const bool replay = IsReplayEntry(portText);
    wchar_t replayPath[MAX_PATH] = {};
    wchar_t devicePath[kMaxDevicePath + 1] = {};
    if (replay ? !ChooseReplayFile(owner, replayPath) : !DevicePath(portText, devicePath)) {
        return 0;
    }
    const HANDLE port = CreateFileW(replay ? replayPath : devicePath, GENERIC_READ | GENERIC_WRITE,
                                    0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const Encoding encoding = replay ? ReplayEncoding(port) : Encoding::Bytes;
    if (replay) {
        LARGE_INTEGER size{};
        GetFileSizeEx(port, &size);
        pace.Begin(static_cast<uint64_t>(size.QuadPart));
    } else {
        ConfigureComPort(port, rate);
    }

    const uint64_t skipped = encoding == Encoding::Utf16 ? 2 : 0;
    auto start =
        std::make_unique<ReaderStart>(ReaderStart{this, owner, 0, encoding, replay, skipped});
    {
        SrwLockGuard guard(handleLock);
        portHandle = port;
        start->generation = generation;
    }
    replayOpen = replay;
    baudRate = replay ? 0 : rate;
    validLines = 0;
    running = 1;
    const HANDLE thread = CreateThread(nullptr, 0, ReaderThread, start.get(), 0, nullptr);
    if (thread == nullptr) {
        return 0;
    }
    start.release(); // the reader owns it now
    CloseHandle(thread);
    if (!replay && tap != nullptr) {
        const std::string note = "port opened at " + std::to_string(rate) + " baud";
        tap->Note(note.c_str(), HostUnixMs());
    }
    return 1;
}

int PortSession::ClosePort() {
    running = 0;
    Sleep(kClosePauseMs);
    CloseTakenPort();
    Sleep(kClosePauseMs);
    return 1;
}

void PortSession::ClosePortNow() {
    running = 0;
    CloseTakenPort();
}

bool PortSession::WriteBytes(const char* bytes, size_t size, LONG expected) {
    // Under the lock, so the handle cannot be closed, and its value handed out again, meanwhile.
    SrwLockGuard guard(handleLock);
    DWORD written = 0;
    return expected == generation && portHandle != INVALID_HANDLE_VALUE &&
           WriteFile(portHandle, bytes, static_cast<DWORD>(size), &written, nullptr) &&
           written == size;
}

int PortSession::SendSentence(const wchar_t* sentence) {
    if (replayOpen) {
        return 0;
    }
    char bytes[kSentenceBytes];
    size_t count = 0;
    // Longer sentences are cut so CR LF still fit.
    while (count < kSentenceBytes - 3 && (sentence[count] & 0xFF) != 0) {
        bytes[count] = static_cast<char>(sentence[count] & 0xFF);
        ++count;
    }
    bytes[count++] = '\r';
    bytes[count++] = '\n';
    DWORD written = 0;
    if (!WriteFile(portHandle, bytes, static_cast<DWORD>(count), &written, nullptr)) {
        return 0;
    }
    lastWriteMs = GetTickCount();
    if (tap != nullptr) {
        tap->Written(bytes, count, HostUnixMs());
    }
    if (writeWatcher != nullptr && writeWatcher->hwnd != nullptr) {
        SendMessageW(writeWatcher->hwnd, UM_COMMAND_WRITTEN, lastWriteMs,
                     reinterpret_cast<LPARAM>(sentence));
    }
    return 1;
}
