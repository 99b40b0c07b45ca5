#include "base/OutputFolder.h"

#include <shlobj.h>

#include <cwchar>
#include <iterator>

namespace {

constexpr wchar_t kProbeName[] = L"stellwen-write-probe.tmp";
constexpr wchar_t kDocumentsSubfolder[] = L"Stellwen\\";

// Only a file made there tells: folder attributes and access lists do not show a read-only share.
bool Writable(const std::wstring& folder) {
    const HANDLE probe = CreateFileW((folder + kProbeName).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(probe);
    return true;
}

std::wstring DocumentsFolder() {
    wchar_t documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, documents))) {
        return {};
    }
    std::wstring folder = std::wstring(documents) + L"\\" + kDocumentsSubfolder;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

} // namespace

std::wstring ProgramFolder() {
    wchar_t module[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring path(module, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring OutputFolder(const std::wstring& first) {
    if (!first.empty() && Writable(first)) {
        return first;
    }
    std::wstring documents = DocumentsFolder();
    return !documents.empty() && Writable(documents) ? documents : std::wstring{};
}

std::wstring TimestampedName(const wchar_t* kind, const SYSTEMTIME& when,
                             const wchar_t* extension) {
    wchar_t stamp[24] = {};
    swprintf(stamp, std::size(stamp), L"_%04u%02u%02u_%02u%02u%02u", when.wYear, when.wMonth,
             when.wDay, when.wHour, when.wMinute, when.wSecond);
    return kind + std::wstring(stamp) + extension;
}
