// Switching the log on and off from the panel's check box, and writing its lines.
#include "control/LogFile.h"

#include "control/PanelNumber.h"
#include "panel/ControlPanel.h"
#include "res/resource.h"

#include <cwchar>

HANDLE LogFileHandle = INVALID_HANDLE_VALUE;
LONG LogEnabled = 0;
LONG SnrOffset = 0;

namespace {
constexpr int kFieldCapacity = 256;
constexpr int kFieldMaxCount = 255; // at most 254 characters
constexpr const wchar_t* kLogSuffix = L"_log.txt";
constexpr BYTE kByteOrderMark[] = {0xFF, 0xFE};

// folder + "\" + name + "_log.txt" into path; false when that exceeds MAX_PATH - 1 characters,
// so a long name never opens a cut-off path.
bool ComposeLogPath(wchar_t (&path)[MAX_PATH], const wchar_t* name) {
    const size_t folderLength = std::wcslen(path);
    const size_t total = folderLength + 1 + std::wcslen(name) + std::wcslen(kLogSuffix);
    if (total >= MAX_PATH) {
        return false;
    }
    std::swprintf(path + folderLength, MAX_PATH - folderLength, L"\\%ls%ls", name, kLogSuffix);
    return true;
}

void SetLogFieldsEnabled(const ControlPanel& panel, bool enable) {
    panel.EnableControl(IDC_LOG_NAME, enable);
    panel.EnableControl(IDC_SNR_OFFSET, enable);
}
} // namespace

LogFile::LogFile(ControlPanel& panel) : panel(panel) {}

LRESULT LogFile::OnLogOpen(const LogRequest* request) {
    if (request != nullptr) {
        return Open(request->name, request->snrOffset) ? 1 : 0;
    }
    wchar_t name[kFieldCapacity]{};
    wchar_t snrOffset[kFieldCapacity]{};
    GetDlgItemTextW(panel.hwnd, IDC_LOG_NAME, name, kFieldMaxCount);
    GetDlgItemTextW(panel.hwnd, IDC_SNR_OFFSET, snrOffset, kFieldMaxCount);
    Open(name, snrOffset); // the box shows the outcome; nobody reads a posted message's answer
    return 0;
}

bool LogFile::Open(const wchar_t* name, const wchar_t* snrOffset) {
    wchar_t path[MAX_PATH]{};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* lastBackslash = length < MAX_PATH ? std::wcsrchr(path, L'\\') : nullptr;
    if (lastBackslash == nullptr) {
        CheckDlgButton(panel.hwnd, IDC_LOG, BST_UNCHECKED);
        return false;
    }
    TakeSnrOffset(snrOffset);
    *lastBackslash = L'\0';

    // A second switch-on without a switch-off (only by message) must not leak the first file.
    OnLogClose();
    HANDLE file = INVALID_HANDLE_VALUE;
    if (ComposeLogPath(path, name)) {
        file =
            CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        CheckDlgButton(panel.hwnd, IDC_LOG, BST_UNCHECKED);
        return false;
    }
    LogFileHandle = file;
    DWORD written = 0;
    WriteFile(LogFileHandle, kByteOrderMark, sizeof kByteOrderMark, &written, nullptr);
    LogEnabled = 1;
    CheckDlgButton(panel.hwnd, IDC_LOG, BST_CHECKED);
    SetLogFieldsEnabled(panel, false);
    return true;
}

LRESULT LogFile::OnLogClose() {
    if (LogFileHandle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    LogEnabled = 0;
    CloseHandle(LogFileHandle);
    LogFileHandle = INVALID_HANDLE_VALUE;
    CheckDlgButton(panel.hwnd, IDC_LOG, BST_UNCHECKED);
    SetLogFieldsEnabled(panel, true);
    return 0;
}

void LogFile::WriteLogLine(const char16_t* text, size_t length) const {
    if (!LogEnabled || LogFileHandle == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(LogFileHandle, text, static_cast<DWORD>(2 * length), &written, nullptr);
}
