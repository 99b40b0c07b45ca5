// The text of a window or control, the entries of a list box, however long, and a list view's cell.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

inline std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// Another process's list may replace an entry between the length and the text (the command
// log does when an answer comes): the room is ample for any entry, and a missing one is skipped.
inline std::vector<std::wstring> ListBoxEntries(HWND list) {
    constexpr LRESULT kAmpleEntry = 4096;
    std::vector<std::wstring> entries;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
        if (length == LB_ERR) {
            continue;
        }
        std::wstring entry(static_cast<size_t>(length < kAmpleEntry ? kAmpleEntry : length + 1),
                           L'\0');
        const LRESULT copied =
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
        if (copied == LB_ERR || copied >= static_cast<LRESULT>(entry.size())) {
            continue;
        }
        entry.resize(static_cast<size_t>(copied));
        entries.push_back(entry);
    }
    return entries;
}

// A cell of a list view (row, column), up to 63 characters.
inline std::wstring Cell(HWND list, int row, int column) {
    wchar_t text[64] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}
