// The one bridge between the core's text (char16_t, UTF-16), Win32's wide text (wchar_t, the same
// units on Windows) and the UTF-8 of the portable report and figures.
#pragma once

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");

// The same units seen as the other type: no copy.
inline const wchar_t* AsWide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
inline std::u16string_view AsUtf16(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

inline std::wstring Wide(std::u16string_view text) {
    return {AsWide(text.data()), text.size()};
}
inline std::u16string Utf16(std::wstring_view text) {
    return std::u16string(AsUtf16(text));
}

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
