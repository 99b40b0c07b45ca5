#include "base/WideText.h"

#include <windows.h>

std::wstring WideFromUtf8(std::string_view utf8) {
    const int bytes = static_cast<int>(utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), count);
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    const int units = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(count > 0 ? count : 0), '\0');
    if (count > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), count, nullptr, nullptr);
    }
    return utf8;
}
