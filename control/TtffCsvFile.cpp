/*
 * Keeps the CSV path and handle: Name closes any earlier file and sets the path, Append creates
 * the file with its header on first use and writes a row, and Close lets the next Name start over.
 */
#include "control/TtffCsvFile.h"

#include "base/OutputFolder.h"
#include "control/rules/TtffReport.h"

namespace {

bool WriteAll(HANDLE file, const std::string& text) {
    DWORD written = 0;
    // Fails on a short write as well as on an error.
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

} // namespace

void TtffCsvFile::Name(const std::wstring& folder, const SYSTEMTIME& start) {
    Close();
    path = folder + TimestampedName(L"ttff", start, L".csv");
}

bool TtffCsvFile::Append(const std::string& row) {
    if (file == INVALID_HANDLE_VALUE) {
        // CREATE_ALWAYS replaces any file of that name, which then starts with a fresh header.
        file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE || !WriteAll(file, kCsvHeader)) {
            return false;
        }
    }
    return WriteAll(file, row);
}

void TtffCsvFile::Close() {
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
}
