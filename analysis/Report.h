// The session report: one self-contained HTML page (figures as text, charts as inline SVG) and
// a CSV file with one row per epoch. Text that came from the module or from a file is escaped.
#pragma once

#include "analysis/HtmlText.h"
#include "analysis/SessionFigures.h"
#include "control/rules/TtffReport.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

struct ReportSession {
    std::string version; // as the module replied, or empty
    std::string source;  // the port or the log file
    std::string rate;    // "9600 baud"; empty for a log
    std::optional<TtffResults> ttff;
};

// "core / firmware" as the module replied, either alone when only one came.
std::string JoinVersions(const std::string& core, const std::string& firmware);

// Return false when the file could not be written.
bool WriteReportHtml(std::FILE* file, const ReportSession& session, const SessionHistory& history,
                     const SessionFigures& figures);
bool WriteReportCsv(std::FILE* file, const SessionHistory& history, const SessionFigures& figures);
