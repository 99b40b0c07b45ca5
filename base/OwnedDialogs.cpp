#include "base/OwnedDialogs.h"

#include "base/DpiScale.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct RememberedPlace {
    int templateId;
    RECT frame;
};

// The last place of each owned dialog, for this run of the program.
std::vector<RememberedPlace>& RememberedPlaces() {
    static std::vector<RememberedPlace> places;
    return places;
}

// The frame moved, not resized, so that it lies within the work area of the nearest monitor.
RECT WithinScreen(RECT frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    const LONG left = std::max(work.left, std::min(frame.left, work.right - width));
    const LONG top = std::max(work.top, std::min(frame.top, work.bottom - height));
    return {left, top, left + width, top + height};
}

// The visible windows owner owns, but window.
std::vector<RECT> OwnedFrames(HWND owner, HWND window) {
    struct Search {
        HWND owner;
        HWND window;
        std::vector<RECT> frames;
    } search{owner, window, {}};
    EnumThreadWindows(
        GetWindowThreadProcessId(owner, nullptr),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (candidate != s.window && GetWindow(candidate, GW_OWNER) == s.owner &&
                IsWindowVisible(candidate)) {
                RECT frame{};
                GetWindowRect(candidate, &frame);
                s.frames.push_back(frame);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.frames;
}

// Each owned window already at place pushes the new one a caption's height down and right, so
// no window hides another's caption.
RECT Cascaded(HWND owner, HWND window, RECT place) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    const std::vector<RECT> others = OwnedFrames(owner, window);
    for (bool moved = true; moved;) {
        moved = false;
        for (const RECT& other : others) {
            if (std::abs(other.left - place.left) < step &&
                std::abs(other.top - place.top) < step) {
                OffsetRect(&place, step, step);
                moved = true;
            }
        }
    }
    return WithinScreen(place);
}

} // namespace

void RememberOwnedDialogPlace(int templateId, HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) {
        return;
    }
    std::vector<RememberedPlace>& places = RememberedPlaces();
    const auto known = std::find_if(places.begin(), places.end(), [&](const RememberedPlace& p) {
        return p.templateId == templateId;
    });
    // Closed minimised or maximised, it reopens at its normal place.
    if (known != places.end()) {
        known->frame = placement.rcNormalPosition;
    } else {
        places.push_back({templateId, placement.rcNormalPosition});
    }
}

void OpenOwnedDialog(WindowObject& object, int templateId, HWND owner) {
    if (object.hwnd != nullptr) {
        if (IsIconic(object.hwnd)) {
            ShowWindow(object.hwnd, SW_RESTORE);
        }
        SetForegroundWindow(object.hwnd);
        BringWindowToTop(object.hwnd);
        return;
    }
    const HWND window = CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(templateId), owner,
                                           ObjectDialogProc, reinterpret_cast<LPARAM>(&object));
    if (window != nullptr) {
        RECT frame{};
        GetWindowRect(window, &frame);
        const std::vector<RememberedPlace>& places = RememberedPlaces();
        const auto known =
            std::find_if(places.begin(), places.end(),
                         [&](const RememberedPlace& p) { return p.templateId == templateId; });
        const RECT place =
            Cascaded(owner, window,
                     known != places.end()
                         ? known->frame
                         : BesideWindow(owner, frame.right - frame.left, frame.bottom - frame.top));
        SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(window, SW_SHOW);
    }
}

namespace {

bool ChooseFile(HWND owner, const wchar_t* title, const wchar_t* filter,
                wchar_t (&path)[MAX_PATH]) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title;
    dialog.Flags =
        OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameW(&dialog) != 0;
}

} // namespace

bool ChooseLogFile(HWND owner, const wchar_t* title, wchar_t (&path)[MAX_PATH]) {
    // Text logs stay the first choice; recordings are as often named .nmea or .log.
    return ChooseFile(owner, title,
                      L"Log Files(*.txt)\0*.txt\0"
                      L"NMEA logs (*.nmea;*.log;*.nma;*.txt)\0*.nmea;*.log;*.nma;*.txt\0"
                      L"All files (*.*)\0*.*\0",
                      path);
}

bool ChooseEpoFile(HWND owner, wchar_t (&path)[MAX_PATH]) {
    return ChooseFile(owner, L"Load EPO",
                      L"EPO files (*.dat;*.epo;*.bin)\0*.dat;*.epo;*.bin\0All files (*.*)\0*.*\0",
                      path);
}
