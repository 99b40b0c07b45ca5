// Opening and closing the port, the reader thread that turns received bytes into lines, and the
// writing of command sentences.
#include "serial/PortSession.h"

#include "base/Messages.h"
#include "base/OwnedDialogs.h"
#include "base/WindowObject.h"
#include "nmea/Checksum.h"
#include "nmea/LineAssembler.h"


#include <cstdint>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr size_t kMaxDevicePath = 127;
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\";
constexpr size_t kDevicePrefixLength = 4;
constexpr wchar_t kReplayEntry[] = L"Log File";
constexpr size_t kSentenceBytes = 256; // 253 characters, CR, LF and a terminating zero
constexpr DWORD kClosePauseMs = 100;
constexpr DWORD kReadTimeoutMs = 100;
// A replay file at its end or a port that keeps failing (an unplugged bridge) is retried at this
// pace instead of spinning a core.
constexpr DWORD kIdleReadPauseMs = 20;
// Up to this many bytes per read: a port returns what has arrived at once.
constexpr DWORD kChunkBytes = 4096;

enum class Encoding { Bytes, Utf16 };

class HandleLockGuard {
public:
    explicit HandleLockGuard(SRWLOCK& lock) : lock(lock) { AcquireSRWLockExclusive(&lock); }
    ~HandleLockGuard() { ReleaseSRWLockExclusive(&lock); }
    HandleLockGuard(const HandleLockGuard&) = delete;
    HandleLockGuard& operator=(const HandleLockGuard&) = delete;

private:
    SRWLOCK& lock;
};

} // namespace

struct PortSession::ReaderStart {
    PortSession* session;
    HWND owner;
    LONG generation;
    Encoding encoding;
    bool replay;
    uint64_t skipped; // a byte order mark at the start of the file
};

// One lock per read: the handle cannot be closed under the read, and a stale reader reads nothing.
PortSession::ReadOutcome PortSession::ReadChunk(const ReaderStart& start, void* buffer, DWORD size,
                                                DWORD& received) {
    HandleLockGuard guard(handleLock);
    if (generation != start.generation) {
        return ReadOutcome::Stopped;
    }
    received = 0;
    if (!ReadFile(portHandle, buffer, size, &received, nullptr)) {
        return ReadOutcome::Failed;
    }
    return received > 0 ? ReadOutcome::Bytes : ReadOutcome::Nothing;
}

// With fAbortOnError a line error fails every read until the errors are cleared. A port whose
// device has gone fails the clearing too (under Wine its reads keep bringing nothing instead).
bool PortSession::PortGone(const ReaderStart& start) {
    HandleLockGuard guard(handleLock);
    DWORD errors = 0;
    return generation == start.generation && !ClearCommError(portHandle, &errors, nullptr);
}

bool PortSession::StillReading(const ReaderStart& start) const {
    return running == 1 && generation == start.generation;
}

// A line goes to the owner when its epoch is due (replay) and the reader is still wanted.
bool PortSession::HandOver(const ReaderStart& start, const char16_t* line) {
    if (!StillReading(start)) {
        return false;
    }
    if (!start.replay && line[0] == u'$' &&
        ChecksumPasses(line, std::char_traits<char16_t>::length(line))) {
        ++validLines;
    }
    SendMessageW(start.owner, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line), 0);
    return StillReading(start);
}

void PortSession::ReadLines(const ReaderStart& start) {
    LineAssembler line;
    ReplayClock clock;
    const DWORD unitBytes = start.encoding == Encoding::Utf16 ? 2 : 1;
    uint8_t chunk[kChunkBytes];
    DWORD carried = 0;              // a UTF-16 file's odd byte, waiting for its pair
    uint64_t taken = start.skipped; // bytes of the file that have been assembled
    bool lossReported = false;
    while (StillReading(start)) {
        DWORD received = 0;
        const ReadOutcome outcome =
            ReadChunk(start, chunk + carried, kChunkBytes - carried, received);
        if (outcome == ReadOutcome::Stopped) {
            return;
        }
        if (outcome != ReadOutcome::Bytes) {
            // Silence, the end of a replay file or a failed read: the line under way is lost.
            line.Reset();
            carried = 0;
            if (start.replay) {
                pace.Progress(taken, clock.SecondsOfDay());
            } else if (PortGone(start) && !lossReported) {
                lossReported = true;
                PostMessageW(start.owner, UM_PORT_LOST, static_cast<WPARAM>(start.generation), 0);
            }
            if (start.replay || lossReported || outcome == ReadOutcome::Failed) {
                Sleep(kIdleReadPauseMs);
            }
            continue;
        }
        const DWORD available = carried + received;
        DWORD used = 0;
        for (; used + unitBytes <= available; used += unitBytes) {
            const char16_t unit = unitBytes == 2
                                      ? static_cast<char16_t>(chunk[used] | chunk[used + 1] << 8)
                                      : LineAssembler::FromByte(chunk[used]);
            if (line.Add(unit) != LineAssembler::Step::LineComplete) {
                continue;
            }
            if (start.replay) {
                const ReplayClock::Pace epoch = clock.Next(line.Text());
                if (!pace.HoldEpoch(epoch, [&] { return StillReading(start); })) {
                    return;
                }
                pace.Progress(taken + used + unitBytes, clock.SecondsOfDay());
            }
            if (!HandOver(start, line.Text())) {
                return;
            }
        }
        carried = available - used;
        if (carried > 0) {
            chunk[0] = chunk[used];
        }
        taken += used;
    }
}

DWORD WINAPI PortSession::ReaderThread(void* parameter) {
    const std::unique_ptr<ReaderStart> start(static_cast<ReaderStart*>(parameter));
    start->session->ReadLines(*start);
    return 0;
}

// Ends the current open period: the running reader stops at its next read.
HANDLE PortSession::TakePortHandle() {
    HandleLockGuard guard(handleLock);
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

    // A read returns at once with what has arrived, or waits up to 100 ms for the first byte.
    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(port, &timeouts);
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = kReadTimeoutMs;
    timeouts.WriteTotalTimeoutMultiplier = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = kReadTimeoutMs;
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

int PortSession::OpenPort(HWND owner, wchar_t* portText, int baudIndex) {
    const bool listed = baudIndex >= 0 && baudIndex < static_cast<int>(std::size(BaudRates));
    return OpenPortAtRate(owner, portText, listed ? BaudRates[baudIndex] : kDefaultBaudRate);
}

int PortSession::OpenPortAtRate(HWND owner, wchar_t* portText, DWORD rate) {
    CloseTakenPort();

    const bool replay = wcscmp(portText, kReplayEntry) == 0;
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
        HandleLockGuard guard(handleLock);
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
    if (writeWatcher != nullptr && writeWatcher->hwnd != nullptr) {
        SendMessageW(writeWatcher->hwnd, UM_COMMAND_WRITTEN, 0, reinterpret_cast<LPARAM>(sentence));
    }
    return 1;
}
