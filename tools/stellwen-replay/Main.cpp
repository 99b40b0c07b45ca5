// stellwen-replay: decodes a recorded NMEA file the way the program decodes its port, and
// writes the decoded state as each of the receiver's epochs ends and at the end: as JSON lines,
// a GPX track or CSV rows.
#include "EpochCsv.h"
#include "ReplayHost.h"
#include "StateJson.h"
#include "TrackGpx.h"
#include "nmea/LineAssembler.h"
#include "nmea/SentenceIntake.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t kReadChunk = 1 << 16;
// Larger files show their progress on standard error.
constexpr long long kProgressFileBytes = 4 << 20;

constexpr char kUsage[] = "usage: stellwen-replay [--format json|gpx|csv] [--local-time] FILE\n";

class JsonLines : public StateWriter {
public:
    explicit JsonLines(std::FILE* file) : json(file) {}
    void Epoch(long long line, const SkyData& sky, const FixValues& fix,
               const ReplayHost& host) override {
        json.Write("epoch", line, sky, fix, host);
    }
    bool End(long long line, const SkyData& sky, const FixValues& fix,
             const ReplayHost& host) override {
        json.Write("end", line, sky, fix, host);
        return json.Flush();
    }

private:
    StateJson json;
};

std::unique_ptr<StateWriter> MakeWriter(const std::string& format) {
    if (format == "json") {
        return std::make_unique<JsonLines>(stdout);
    }
    if (format == "gpx") {
        return std::make_unique<TrackGpx>(stdout);
    }
    if (format == "csv") {
        return std::make_unique<EpochCsv>(stdout);
    }
    return nullptr;
}

class Replay : private EpochWatcher {
public:
    Replay(StateWriter& writer, bool localTime) : intake(sky, host, host, &host), writer(writer) {
        ClearSkyData(sky);
        host.localTime = localTime;
        intake.epochWatcher = this;
    }

    // Cut into lines as the port reader cuts them; an unfinished last line is dropped.
    void Take(const unsigned char* bytes, size_t count) {
        assembler.AddBytes(bytes, count, [this](const char16_t* line) { Deliver(line); });
    }

    // The last epoch ends with the input.
    bool Finish() {
        if (intake.epochs > 0) {
            EpochEnds();
        }
        return writer.End(lines, sky, intake.fixValues, host);
    }

private:
    // The line that starts the next epoch is not counted yet: line is the epoch's last.
    void EpochEnds() override { writer.Epoch(lines, sky, intake.fixValues, host); }

    void Deliver(const char16_t* line) {
        intake.ParseSentence(line);
        host.tick += ReplayHost::kTickPerLine;
        ++lines;
    }

    SkyData sky{};
    ReplayHost host;
    SentenceIntake intake;
    StateWriter& writer;
    LineAssembler assembler;
    long long lines = 0;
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
    std::string format = "json";
    bool localTime = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
            format = argv[++i];
        } else if (std::strcmp(argv[i], "--local-time") == 0) {
            localTime = true;
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    const std::unique_ptr<StateWriter> writer = MakeWriter(format);
    if (path == nullptr || writer == nullptr) {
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
