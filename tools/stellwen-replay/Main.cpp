// stellwen-replay: decodes a recorded NMEA file the way the program decodes its port, and
// writes each of the receiver's epochs as it ends and the decoded state at the end: as JSON lines
// or a GPX track; or the session's analysis as one JSON object, a report page or CSV rows. With
// --epo it tells what a file of predicted orbits holds instead.
#include "CompareMain.h"
#include "EpoJson.h"
#include "ReplayHost.h"
#include "SessionOutput.h"
#include "StateJson.h"
#include "TrackGpx.h"
#include "nmea/EpochRecord.h"
#include "nmea/SentenceIntake.h"
#include "nmea/TaggedLines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr size_t kReadChunk = 1 << 16;
// Larger files show their progress on standard error.
constexpr long long kProgressFileBytes = 4 << 20;

constexpr char kUsage[] = "usage: stellwen-replay [--format json|gpx|csv|summary|html] "
                          "[--reference LAT,LON[,ALT]] [--local-time] FILE\n"
                          "       stellwen-replay --epo FILE [--now UNIX-SECONDS]\n"
                          "       stellwen-replay --compare A.log B.log [--names \"A,B\"] "
                          "[--format json|html|csv|satellites-csv]\n";

class JsonLines : public StateWriter {
public:
    explicit JsonLines(std::FILE* file) : json(file) {}
    void Epoch(long long line, const EpochRecord& record, const SkyData& sky,
               const ReplayHost& host) override {
        json.Write("epoch", line, sky, record, host);
        last = record;
    }
    bool End(long long line, const SkyData& sky, const ReplayHost& host) override {
        json.Write("end", line, sky, last, host);
        return json.Flush();
    }

private:
    StateJson json;
    EpochRecord last;
};

std::unique_ptr<StateWriter> MakeWriter(const std::string& format, const Reference& reference,
                                        const char* path) {
    if (format == "json") {
        return std::make_unique<JsonLines>(stdout);
    }
    if (format == "gpx") {
        return std::make_unique<TrackGpx>(stdout);
    }
    if (format == "csv") {
        return std::make_unique<SessionOutput>(stdout, SessionOutput::Form::Csv, reference, path);
    }
    if (format == "summary") {
        return std::make_unique<SessionOutput>(stdout, SessionOutput::Form::Summary, reference,
                                               path);
    }
    if (format == "html") {
        return std::make_unique<SessionOutput>(stdout, SessionOutput::Form::Html, reference, path);
    }
    return nullptr;
}

class Replay final : private EpochListener {
public:
    Replay(StateWriter& writer, bool localTime) : intake(sky, host, host, &host), writer(writer) {
        ClearSkyData(sky);
        host.localTime = localTime;
        intake.epochListener = this;
    }

    // Cut into lines as the port reader cuts them; an unfinished last line is dropped. Of a
    // session recording only the lines heard are decoded, each at its recorded host time.
    void Take(const unsigned char* bytes, size_t count) {
        lines.Add(bytes, count, [this](const TaggedLines::Line& line) {
            if (line.kind != TaggedLines::Kind::Heard) {
                return true;
            }
            if (line.tag.hasTime) {
                TakeHostTime(line.tag.unixMs);
            }
            Deliver(line.text);
            if (line.tag.hasTime) {
                // Only now: an epoch this line ended is written with the time of its own last line.
                host.hostMs = line.tag.unixMs;
            } else {
                host.tick += ReplayHost::kTickPerLine;
            }
            return true;
        });
    }

    // The last epoch ends with the input.
    bool Finish() {
        intake.EndEpoch();
        return writer.End(delivered, sky, host);
    }

private:
    // The line that starts the next epoch is not counted yet: delivered is the epoch's last.
    void EpochEnded(const EpochRecord& record) override {
        writer.Epoch(delivered, record, sky, host);
    }

    // A recorded host time sets the clock, so the first-fix rule sees the time it took then.
    void TakeHostTime(int64_t unixMs) {
        if (firstHostMs < 0) {
            firstHostMs = unixMs;
        }
        host.tick = static_cast<uint32_t>(unixMs - firstHostMs) + 1;
    }

    void Deliver(const char16_t* line) {
        intake.ParseSentence(line);
        ++delivered;
    }

    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake;
    StateWriter& writer;
    TaggedLines lines;
    long long delivered = 0;
    int64_t firstHostMs = -1;
};

// Whole percents of a large file, on one line of standard error.
class Progress {
public:
    explicit Progress(std::FILE* file) {
        if (std::fseek(file, 0, SEEK_END) == 0) {
            size = std::ftell(file);
        }
        std::rewind(file);
    }
    void Read(size_t count) {
        if (size < kProgressFileBytes) {
            return;
        }
        done += static_cast<long long>(count);
        const long long percent = done * 100 / size;
        if (percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\rstellwen-replay: %lld%%", percent);
        }
    }
    void Finish() const {
        if (size >= kProgressFileBytes) {
            std::fputc('\n', stderr);
        }
    }

private:
    long long size = 0;
    long long done = 0;
    long long shown = -1;
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        return CompareMain(argc, argv);
    }
    std::string format = "json";
    bool localTime = false;
    const char* path = nullptr;
    Reference reference;
    bool epo = false;
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--epo") == 0) {
            epo = true;
        } else if (std::strcmp(argv[i], "--now") == 0 && i + 1 < argc) {
            now = std::strtoll(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
            format = argv[++i];
        } else if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc) {
            const ReferenceInput input = ParseReference(argv[++i]);
            if (!input.reference) {
                std::fprintf(stderr, "stellwen-replay: %s\n", input.error.c_str());
                return 2;
            }
            reference = *input.reference;
        } else if (std::strcmp(argv[i], "--local-time") == 0) {
            localTime = true;
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (path == nullptr) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (epo) {
        return WriteEpoJson(path, now, stdout);
    }
    const std::unique_ptr<StateWriter> writer = MakeWriter(format, reference, path);
    if (writer == nullptr) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "stellwen-replay: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    Progress progress(file);
    static unsigned char chunk[kReadChunk];
    const auto replay = std::make_unique<Replay>(*writer, localTime);
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        replay->Take(chunk, count);
        progress.Read(count);
    }
    progress.Finish();
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "stellwen-replay: cannot read %s\n", path);
        return 1;
    }
    if (!replay->Finish()) {
        std::fprintf(stderr, "stellwen-replay: cannot write the output\n");
        return 1;
    }
    return 0;
}
