#include "CompareMain.h"

#include "analysis/Reference.h"
#include "compare/ComparisonOutput.h"
#include "compare/RecordedEpochs.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr char kUsage[] = "usage: stellwen-replay --compare A.log B.log [--names \"A,B\"] "
                          "[--format json|html|csv|satellites-csv] [--reference LAT,LON[,ALT]]\n";

enum class Form { Json, Html, PairsCsv, SatellitesCsv };

std::optional<Form> FormOf(const std::string& name) {
    if (name == "json") {
        return Form::Json;
    }
    if (name == "html") {
        return Form::Html;
    }
    if (name == "csv") {
        return Form::PairsCsv;
    }
    if (name == "satellites-csv") {
        return Form::SatellitesCsv;
    }
    return std::nullopt;
}

// "LC76G,patch antenna": two names split at the first comma; each must have a character.
std::optional<SourceNames> NamesOf(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == text.size()) {
        return std::nullopt;
    }
    return SourceNames{text.substr(0, comma), text.substr(comma + 1)};
}

struct OpenFile {
    explicit OpenFile(const char* path) : file(std::fopen(path, "rb")) {}
    ~OpenFile() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    std::FILE* file;
};

} // namespace

int CompareMain(int argc, char** argv) {
    const char* paths[kSideCount] = {};
    SourceNames names = {"A", "B"};
    Form form = Form::Json;
    Reference reference;
    int given = 0;
    for (int i = 2; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--names") == 0 && hasValue) {
            const std::optional<SourceNames> named = NamesOf(argv[++i]);
            if (!named) {
                std::fputs("stellwen-replay: --names takes two names: \"A,B\"\n", stderr);
                return 2;
            }
            names = *named;
        } else if (std::strcmp(argv[i], "--format") == 0 && hasValue) {
            const std::optional<Form> chosen = FormOf(argv[++i]);
            if (!chosen) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            form = *chosen;
        } else if (std::strcmp(argv[i], "--reference") == 0 && hasValue) {
            const ReferenceInput input = ParseReference(argv[++i]);
            if (!input.reference) {
                std::fprintf(stderr, "stellwen-replay: %s\n", input.error.c_str());
                return 2;
            }
            reference = *input.reference;
        } else if (given < kSideCount && argv[i][0] != '-') {
            paths[given++] = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (given != kSideCount) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    OpenFile a(paths[0]), b(paths[1]);
    for (const OpenFile* file : {&a, &b}) {
        if (file->file == nullptr) {
            std::fprintf(stderr, "stellwen-replay: cannot open %s: %s\n", paths[file == &a ? 0 : 1],
                         std::strerror(errno));
            return 1;
        }
    }
    const auto epochsA = std::make_unique<RecordedEpochs>(a.file);
    const auto epochsB = std::make_unique<RecordedEpochs>(b.file);
    Comparison comparison;
    CompareStreams(*epochsA, *epochsB, comparison);
    if (epochsA->ReadError() || epochsB->ReadError()) {
        std::fprintf(stderr, "stellwen-replay: cannot read %s\n",
                     paths[epochsA->ReadError() ? 0 : 1]);
        return 1;
    }
    const ComparisonFigures figures = ComputeComparison(comparison, reference);
    const std::string note = NoPairsNote(figures, names);
    if (!note.empty()) {
        std::fprintf(stderr, "stellwen-replay: %s\n", note.c_str());
    }
    bool written = false;
    switch (form) {
    case Form::Json: written = WriteComparisonJson(stdout, figures, names); break;
    case Form::Html: written = WriteComparisonHtml(stdout, comparison, figures, names); break;
    case Form::PairsCsv: written = WritePairedEpochsCsv(stdout, comparison, names); break;
    case Form::SatellitesCsv: written = WriteSatellitesCsv(stdout, figures, names); break;
    }
    if (!written) {
        std::fputs("stellwen-replay: cannot write the output\n", stderr);
        return 1;
    }
    return 0;
}
