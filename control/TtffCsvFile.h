// The CSV file of a time-to-first-fix test, in the output folder: made with its header when the
// first run is done, a row appended after every run, so a stopped test keeps the runs done.
#pragma once

#include <windows.h>

#include <string>

class TtffCsvFile {
public:
    TtffCsvFile() = default;
    ~TtffCsvFile() { Close(); }
    TtffCsvFile(const TtffCsvFile&) = delete;
    TtffCsvFile& operator=(const TtffCsvFile&) = delete;

    // Names the file in folder (with its trailing backslash) for a test started at local time
    // start; nothing is created yet.
    void Name(const std::wstring& folder, const SYSTEMTIME& start);
    // False when the file could not be made or written.
    bool Append(const std::string& row);
    void Close();
    const std::wstring& Path() const { return path; }

private:
    std::wstring path;
    HANDLE file = INVALID_HANDLE_VALUE;
};
