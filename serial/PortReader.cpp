// The reader thread: turns the received bytes into lines and hands each to the owner window,
// and tells the session's tap, when one listens, of every byte heard and of a port lost.
#include "base/Messages.h"
#include "base/SrwLockGuard.h"
#include "nmea/Checksum.h"
#include "nmea/LineAssembler.h"
#include "nmea/TaggedLines.h"
#include "serial/ReaderStart.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

// A replay file at its end or a port that keeps failing (an unplugged bridge) is retried at this
// pace instead of spinning a core.
constexpr DWORD kIdleReadPauseMs = 20;
// Up to this many bytes per read: a port returns what has arrived at once.
constexpr DWORD kChunkBytes = 4096;

// A port's line under way is dropped after a silence longer than this.
constexpr std::chrono::milliseconds kLineSilence{100};

constexpr char kPortLostNote[] = "port lost";

} // namespace

// One lock per read: the handle cannot be closed under the read, and a stale reader reads nothing.
PortSession::ReadOutcome PortSession::ReadChunk(const ReaderStart& start, void* buffer, DWORD size,
                                                DWORD& received) {
    SrwLockGuard guard(handleLock);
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
    SrwLockGuard guard(handleLock);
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
    TaggedLines recorded;
    ReplayClock clock;
    const DWORD unitBytes = start.encoding == Encoding::Utf16 ? 2 : 1;
    uint8_t chunk[kChunkBytes];
    DWORD carried = 0;              // a UTF-16 file's odd byte, waiting for its pair
    uint64_t taken = start.skipped; // bytes of the file that have been assembled
    bool lossReported = false;
    auto lastByteAt = std::chrono::steady_clock::now();
    while (StillReading(start)) {
        DWORD received = 0;
        const ReadOutcome outcome =
            ReadChunk(start, chunk + carried, kChunkBytes - carried, received);
        if (outcome == ReadOutcome::Stopped) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (outcome != ReadOutcome::Bytes) {
            // The end of a replay file, a failed read, or a port found without a byte for longer
            // than kLineSilence: the line under way is lost. A shorter pause between a port's
            // bytes is not silence. Only an empty read proves silence: bytes that waited while
            // the reader was busy elsewhere came sooner than it saw them.
            const bool silent = now - lastByteAt > kLineSilence;
            if (start.replay || outcome == ReadOutcome::Failed || silent) {
                line.Reset();
                recorded.Reset();
                carried = 0;
            }
            if (start.replay) {
                pace.Progress(taken, clock.SecondsOfDay());
            } else if ((silent || outcome == ReadOutcome::Failed) && PortGone(start) &&
                       !lossReported) {
                lossReported = true;
                if (tap != nullptr) {
                    tap->Note(kPortLostNote, HostUnixMs());
                }
                PostMessageW(start.owner, UM_PORT_LOST, static_cast<WPARAM>(start.generation), 0);
            }
            if (start.replay || lossReported || outcome == ReadOutcome::Failed) {
                Sleep(kIdleReadPauseMs);
            }
            continue;
        }
        lastByteAt = now;
        if (!start.replay && tap != nullptr) {
            tap->Received(reinterpret_cast<const char*>(chunk), received, HostUnixMs());
        }
        if (start.replay && start.encoding == Encoding::Bytes) {
            if (!ReplayRecorded(start, start.owner, recorded, clock, chunk, received, taken)) {
                return;
            }
            taken += received;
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
