#include "LogAnalysis.h"

#include "analysis/QuietHost.h"
#include "analysis/Report.h"
#include "analysis/SampleAdapter.h"
#include "nmea/FieldTable.h"
#include "nmea/EpochRecord.h"
#include "nmea/LineAssembler.h"
#include "nmea/SentenceIntake.h"
#include "nmea/TaggedLines.h"

#include <memory>

namespace {

constexpr size_t kChunkBytes = 1 << 16;
// Receiver time moves about one epoch of lines a second, as in the batch decoder, so the
// first-fix rule sees the log's pace rather than the reading speed.
constexpr uint32_t kTickPerLine = 100;

// Each epoch goes to the history as it ends.
struct Reader final : EpochListener {
    explicit Reader(SessionHistory& history) : history(history) { intake.epochListener = this; }
    void EpochEnded(const EpochRecord& record) override { history.Add(SampleFromRecord(record)); }

    SessionHistory& history;
    SkyData sky{};
    QuietHost host;
    SentenceIntake intake{sky, host, host, &host};
    TaggedLines lines;
};

// The module's replies hold ASCII; anything else becomes '?'.
std::string AsciiText(const char16_t* text) {
    std::string narrow;
    for (; *text != u'\0'; ++text) {
        narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return narrow;
}

} // namespace

LogAnalysisResult AnalyseLog(std::FILE* file, SessionHistory& history,
                             const std::atomic<bool>& cancel,
                             const std::function<void(long long bytesRead)>& progress) {
    // Large: the decoded state holds five satellite tables.
    const auto reader = std::make_unique<Reader>(history);
    ClearSkyData(reader->sky);
    LogAnalysisResult result;
    static thread_local unsigned char chunk[kChunkBytes];
    long long bytesRead = 0;
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (cancel.load(std::memory_order_relaxed)) {
            result.outcome = LogAnalysisResult::Outcome::Cancelled;
            return result;
        }
        // As replay reads it: of a session recording only the lines heard are decoded.
        reader->lines.Add(chunk, count, [&](const TaggedLines::Line& line) {
            if (line.kind == TaggedLines::Kind::Heard) {
                reader->intake.ParseSentence(line.text);
                reader->host.tick += kTickPerLine;
                ++result.lines;
            }
            return true;
        });
        bytesRead += static_cast<long long>(count);
        progress(bytesRead);
    }
    // The last epoch ends with the log.
    reader->intake.EndEpoch();
    if (std::ferror(file) != 0) {
        result.outcome = LogAnalysisResult::Outcome::ReadError;
    }
    result.version =
        JoinVersions(AsciiText(reader->host.coreVersion), AsciiText(reader->host.firmwareVersion));
    return result;
}
