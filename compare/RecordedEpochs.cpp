#include "RecordedEpochs.h"

namespace {

constexpr size_t kChunkBytes = 1 << 14;
// Receiver time moves about one epoch of lines a second, as in the log analysis, so the intake's
// clock sees the log's pace rather than the reading speed.
constexpr uint32_t kTickPerLine = 100;

} // namespace

RecordedEpochs::RecordedEpochs(std::FILE* file) : file(file) {
    ClearSkyData(sky);
    intake.epochListener = this;
}

std::optional<EpochRecord> RecordedEpochs::Next() {
    while (ready.empty() && !ended) {
        uint8_t chunk[kChunkBytes];
        const size_t count = std::fread(chunk, 1, sizeof chunk, file);
        if (count == 0) {
            readError = std::ferror(file) != 0;
            intake.EndEpoch();
            ended = true;
            break;
        }
        lines.Add(chunk, count, [this](const TaggedLines::Line& line) {
            if (line.kind == TaggedLines::Kind::Heard) {
                intake.ParseSentence(line.text);
                host.tick += kTickPerLine;
            }
            return true;
        });
    }
    if (ready.empty()) {
        return std::nullopt;
    }
    EpochRecord record = std::move(ready.front());
    ready.pop_front();
    return record;
}
