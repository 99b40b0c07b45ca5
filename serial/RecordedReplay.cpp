// Replay of a file that may be a session recording: each line at its recorded host time when it
// carries one, the program's own written lines shown as such and never sent.
#include "serial/PortSession.h"

#include "base/Messages.h"
#include "nmea/TaggedLines.h"

#include <string>

namespace {

ReplayClock::Pace PaceOf(ReplayClock& clock, const TaggedLines::Line& line) {
    if (line.kind == TaggedLines::Kind::Heard) {
        return line.tag.hasTime ? clock.NextAt(line.text, line.tag.unixMs) : clock.Next(line.text);
    }
    return line.tag.hasTime ? clock.WaitFor(line.tag.unixMs) : ReplayClock::Pace{};
}

} // namespace

bool PortSession::ReplayRecorded(const ReaderStart& start, HWND owner, TaggedLines& lines,
                                 ReplayClock& clock, const uint8_t* bytes, DWORD size,
                                 uint64_t taken) {
    return lines.Add(bytes, size, [&](const TaggedLines::Line& line) {
        if (!pace.HoldEpoch(PaceOf(clock, line), [&] { return StillReading(start); })) {
            return false;
        }
        pace.Progress(taken + line.bytesTaken, clock.SecondsOfDay());
        switch (line.kind) {
        case TaggedLines::Kind::Heard:
            if (tap != nullptr) {
                // As bytes again, for a recording made during the replay.
                const std::string heard = LineAssembler::Bytes(line.text);
                tap->Received(heard.data(), heard.size(), HostUnixMs());
            }
            return HandOver(start, line.text);
        case TaggedLines::Kind::Sent:
            SendMessageW(owner, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line.text), kRecordedSent);
            return StillReading(start);
        case TaggedLines::Kind::Note:
            SendMessageW(owner, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line.text), kRecordedNote);
            return StillReading(start);
        }
        return StillReading(start);
    });
}
