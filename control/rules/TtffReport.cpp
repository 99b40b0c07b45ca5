#include "control/rules/TtffReport.h"

#include <algorithm>

namespace {

constexpr double kMsPerSecond = 1000.0;

const char* FixWord(FixReport fix) {
    switch (fix) {
    case FixReport::Fix3D: return "3D";
    case FixReport::Fix2D:
    case FixReport::Fix: return "2D";
    default: return "timeout";
    }
}

} // namespace

int ReadCount(std::u16string_view text, int limit) {
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos) {
        return 0;
    }
    text = text.substr(first, text.find_last_not_of(u" \t") - first + 1);
    long value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        value = 10 * value + (c - u'0');
        if (value > limit) {
            return 0;
        }
    }
    return static_cast<int>(value);
}

bool Summarise(const std::vector<TtffRun>& runs, TtffSummary& summary) {
    std::vector<double> seconds;
    for (const TtffRun& run : runs) {
        if (run.fix != FixReport::NoFix) {
            seconds.push_back(run.ms / kMsPerSecond);
        }
    }
    if (seconds.empty()) {
        return false;
    }
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    summary.minimum = seconds.front();
    summary.maximum = seconds.back();
    summary.median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    double total = 0;
    for (const double s : seconds) {
        total += s;
    }
    summary.mean = total / static_cast<double>(n);
    return true;
}

std::string Seconds(uint32_t ms) {
    const uint32_t tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string CsvRow(int run, std::string_view restart, const TtffRun& result) {
    std::string row = std::to_string(run);
    row += ',';
    row.append(restart);
    row += ',';
    row += Seconds(result.ms);
    row += ',';
    row += FixWord(result.fix);
    row += "\r\n";
    return row;
}
