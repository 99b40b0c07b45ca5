/*
 * Hands recorded bytes from callers to a writer thread of its own. Received, Written and Note each
 * append TAG-blocked lines to pending under the SRW lock, and WriteAll swaps pending out in
 * batches and writes them with the lock released. Received bytes gather in partial until a line
 * feed ends them or they reach kLongestPiece, at which point CutPartial ends them as a cut line.
 * Nothing is kept before Start. Stop cuts what is partial, lets the writer drain pending, joins it
 * and closes the file, so a later Start begins a fresh file with empty buffers.
 */
#include "control/SessionRecorder.h"

#include "base/OutputFolder.h"
#include "base/SrwLockGuard.h"
#include "nmea/TagBlock.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr char kLineEnd[] = "\r\n";
// std::size counts the literal's terminating zero, so one is taken off and the line end counts as
// 2 bytes.
constexpr size_t kLineEndBytes = std::size(kLineEnd) - 1;
// Received bytes are cut into pieces that fit in a recorded line with their block and line end,
// so junk without a line feed is never held without end.
constexpr size_t kLongestPiece = kLongestRecordedLine - kLongestTagBlock - kLineEndBytes;

} // namespace

SessionRecorder::~SessionRecorder() {
    Stop();
}

bool SessionRecorder::Start(const std::wstring& folder) {
    // A second Start ends the running recording and its file before a new one is named.
    Stop();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    path = folder + TimestampedName(L"session", now, L".nmea");
    // CREATE_ALWAYS replaces a file of the same name, such as one from two starts in the same
    // second, and FILE_SHARE_READ lets others read the file while it grows.
    file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    {
        // Buffers and flags are reset before the thread exists, so it never sees leftovers of an
        // earlier session, and recording is set first so lines handed over from now on are kept.
        SrwLockGuard guard(lock);
        stopping = false;
        pending.clear();
        partial.clear();
        writeFailed = false;
        recording = true;
    }
    writer = CreateThread(nullptr, 0, WriterThread, this, 0, nullptr);
    // With no writer, recording goes back off under the lock so the taps drop bytes again, and a
    // later Stop has nothing to do.
    if (writer == nullptr) {
        {
            SrwLockGuard guard(lock);
            recording = false;
        }
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

bool SessionRecorder::Stop() {
    {
        SrwLockGuard guard(lock);
        if (!recording) {
            return true;
        }
        // The unfinished received piece goes into pending before stopping is set, so the writer
        // still writes it.
        CutPartial();
        recording = false;
        stopping = true;
    }
    // The writer may be asleep on an empty pending; this wake lets it see stopping, write what is
    // left and return.
    WakeConditionVariable(&handedOver);
    WaitForSingleObject(writer, INFINITE);
    CloseHandle(writer);
    writer = nullptr;
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    // writeFailed is read only after the join, when the writer can no longer change it.
    return !writeFailed;
}

bool SessionRecorder::Recording() const {
    SrwLockGuard guard(lock);
    return recording;
}

void SessionRecorder::Received(const char* bytes, size_t size, int64_t unixMs) {
    SrwLockGuard guard(lock);
    if (!recording) {
        return;
    }
    // Taken before appending, so WakeWriter wakes the writer only when a batch starts.
    const bool wasEmpty = pending.empty();
    const char* const end = bytes + size;
    while (bytes < end) {
        // room is what partial can still take: if kLongestPiece were 80 with 30 bytes held, at
        // most 50 more are scanned for a line feed.
        const size_t room = kLongestPiece - partial.size();
        const size_t span = std::min(room, static_cast<size_t>(end - bytes));
        const void* lineFeed = std::memchr(bytes, '\n', span);
        const char* const pieceEnd =
            lineFeed != nullptr ? static_cast<const char*>(lineFeed) + 1 : bytes + span;
        partial.append(bytes, static_cast<size_t>(pieceEnd - bytes));
        // A later cut line carries the time of the last bytes added.
        partialMs = unixMs;
        bytes = pieceEnd;
        if (lineFeed != nullptr) {
            Append(partial.data(), partial.size(), unixMs, "", "");
            partial.clear();
        } else if (partial.size() == kLongestPiece) {
            CutPartial();
        }
    }
    WakeWriter(wasEmpty);
}

void SessionRecorder::Written(const char* bytes, size_t size, int64_t unixMs) {
    SrwLockGuard guard(lock);
    if (!recording) {
        return;
    }
    const bool wasEmpty = pending.empty();
    // Written bytes go in whole as one host line, without the gathering that received bytes get.
    Append(bytes, size, unixMs, kHostSource, "");
    WakeWriter(wasEmpty);
}

void SessionRecorder::Note(const char* text, int64_t unixMs) {
    SrwLockGuard guard(lock);
    if (!recording) {
        return;
    }
    const bool wasEmpty = pending.empty();
    // A pending received piece is cut first so the note does not land in the middle of it in the
    // file.
    CutPartial();
    // The note's text travels in its TAG block on an otherwise empty line.
    Append(kLineEnd, kLineEndBytes, unixMs, kHostSource, text);
    WakeWriter(wasEmpty);
}

void SessionRecorder::Append(const char* bytes, size_t size, int64_t unixMs,
                             std::string_view source, std::string_view text) {
    AppendTagBlock(pending, unixMs, source, text);
    pending.append(bytes, size);
}

// A piece that no line feed ends yet (the port went, the recording stops, junk that goes on)
// still ends its line in the file, and its block says that line end is not the receiver's.
void SessionRecorder::CutPartial() {
    if (partial.empty()) {
        return;
    }
    partial += kLineEnd;
    // The cut line carries partialMs, the arrival time of its last bytes, and kCutText to mark the
    // added line end.
    Append(partial.data(), partial.size(), partialMs, "", kCutText);
    partial.clear();
}

// The writer waits only while nothing is pending, so one wake a batch is enough.
void SessionRecorder::WakeWriter(bool wasEmpty) {
    if (wasEmpty && !pending.empty()) {
        WakeConditionVariable(&handedOver);
    }
}

DWORD WINAPI SessionRecorder::WriterThread(void* parameter) {
    static_cast<SessionRecorder*>(parameter)->WriteAll();
    return 0;
}

void SessionRecorder::WriteAll() {
    std::string batch;
    for (;;) {
        bool last = false;
        {
            SrwLockGuard guard(lock);
            // The loop guards against spurious wakes, and the lock is held again on return.
            while (pending.empty() && !stopping) {
                SleepConditionVariableSRW(&handedOver, &lock, INFINITE, 0);
            }
            // Swapping hands the writer the whole backlog and leaves pending empty, which is what
            // lets WakeWriter's next check fire.
            batch.swap(pending);
            // The thread ends only when stopping is seen with nothing left, so every line handed
            // over before Stop reaches the file.
            last = stopping && batch.empty();
        }
        if (last) {
            return;
        }
        DWORD written = 0;
        // The write happens outside the lock so producers keep appending while the disk is slow; a
        // short write counts as failed and the loop goes on.
        if (!WriteFile(file, batch.data(), static_cast<DWORD>(batch.size()), &written, nullptr) ||
            written != batch.size()) {
            writeFailed = true;
        }
        // clear keeps the capacity, and the next swap hands that buffer to pending.
        batch.clear();
    }
}
