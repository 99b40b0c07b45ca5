// The main window as the core's window on the world: the console, the reply fields, the title,
// the clocks and the log file, each through the real control or system call.
#include "app/MainWindow.h"

#include "control/LogFile.h"
#include "res/resource.h"

#include <cstring>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");
static_assert(sizeof(CalendarTime) == sizeof(SYSTEMTIME), "CalendarTime mirrors SYSTEMTIME");

namespace {

// The intake asks for a sky view repaint once an epoch; at replay speed epochs come far faster
// than the screen shows them, and painting each would starve the console. One frame per
// kSkyFrameMs keeps both moving.
constexpr DWORD kSkyFrameMs = 50;
constexpr UINT_PTR kSkyFrameTimer = 4100; // beside the main window's own timers

struct SkyFrames {
    SkyView* view = nullptr; // the sky view that waits for the end of its frame
    DWORD lastRepaint = 0;
    bool timerArmed = false;
};
SkyFrames skyFrames; // UI thread only

void CALLBACK EndSkyFrame(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    skyFrames.timerArmed = false;
    skyFrames.lastRepaint = GetTickCount();
    skyFrames.view->InvalidateSkyView();
}

const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

} // namespace

void MainWindow::SetConsoleColor(uint32_t color) {
    panel.SetConsoleColor(color);
}

int MainWindow::ConsoleLineCount() {
    return panel.ConsoleLineCount();
}

void MainWindow::ClearConsole() {
    panel.SetConsoleText(L"");
}

void MainWindow::AppendToConsole(const char16_t* text) {
    panel.AppendToConsole(Wide(text));
}

void MainWindow::SetVersionText(VersionField field, const char16_t* text) {
    panel.SetControlText(field == VersionField::Firmware ? IDC_FW_VERSION : IDC_CORE_VERSION,
                         Wide(text));
}

void MainWindow::SetWaasChecked(bool checked) {
    SendMessageW(panel.Control(IDC_WAAS), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::EnableResetButtons() {
    for (const int button : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_GPS_ONLY}) {
        panel.EnableControl(button, true);
    }
}

void MainWindow::SetTitle(const char16_t* title) {
    SetWindowTextW(hwnd, Wide(title));
}

uint32_t MainWindow::TickCount() {
    return GetTickCount();
}

CalendarTime MainWindow::UtcToLocal(const CalendarTime& utc) {
    SYSTEMTIME system{};
    std::memcpy(&system, &utc, sizeof system);
    FILETIME universal{};
    FILETIME local{};
    SYSTEMTIME converted{};
    if (!SystemTimeToFileTime(&system, &universal) ||
        !FileTimeToLocalFileTime(&universal, &local) || !FileTimeToSystemTime(&local, &converted)) {
        return utc;
    }
    CalendarTime result{};
    std::memcpy(&result, &converted, sizeof result);
    return result;
}

void MainWindow::WriteLogLine(const char16_t* text, size_t length) {
    if (!LogEnabled || LogFileHandle == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(LogFileHandle, text, static_cast<DWORD>(2 * length), &written, nullptr);
}

void MainWindow::RepaintSkyView() {
    if (skyFrames.timerArmed) {
        return; // the end of the frame shows this request too
    }
    const DWORD sinceLast = GetTickCount() - skyFrames.lastRepaint;
    if (sinceLast >= kSkyFrameMs) {
        skyFrames.lastRepaint = GetTickCount();
        skyView.InvalidateSkyView();
        return;
    }
    skyFrames.view = &skyView;
    skyFrames.timerArmed =
        SetTimer(hwnd, kSkyFrameTimer, kSkyFrameMs - sinceLast, EndSkyFrame) != 0;
    if (!skyFrames.timerArmed) {
        skyView.InvalidateSkyView();
    }
}
