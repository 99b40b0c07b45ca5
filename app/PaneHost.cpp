// Each of the core's requests through the real control or system call.
#include "app/PaneHost.h"

#include "app/PaneSet.h"
#include "control/LogFile.h"
#include "panel/ControlPanel.h"
#include "res/resource.h"

#include <cstring>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 text is UTF-16");
static_assert(sizeof(CalendarTime) == sizeof(SYSTEMTIME), "CalendarTime mirrors SYSTEMTIME");

namespace {

const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

} // namespace

PaneHost::PaneHost(const WindowObject& owner, ControlPanel& panel, PaneSet& panes,
                   const LogFile& log)
    : owner(owner), panel(panel), panes(panes), log(log) {}

void PaneHost::SetConsoleColor(uint32_t color) {
    panel.SetConsoleColor(color);
}

int PaneHost::ConsoleLineCount() {
    return panel.ConsoleLineCount();
}

void PaneHost::ClearConsole() {
    panel.SetConsoleText(L"");
}

void PaneHost::AppendToConsole(const char16_t* text) {
    panel.AppendToConsole(Wide(text));
}

void PaneHost::SetVersionText(VersionField field, const char16_t* text) {
    panel.SetControlText(field == VersionField::Firmware ? IDC_FW_VERSION : IDC_CORE_VERSION,
                         Wide(text));
}

void PaneHost::SetWaasChecked(bool checked) {
    SendMessageW(panel.Control(IDC_WAAS), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void PaneHost::EnableResetButtons() {
    for (const int button : {IDC_COLD_START, IDC_FACTORY_RESET, IDC_GPS_ONLY}) {
        panel.EnableControl(button, true);
    }
}

void PaneHost::SetTitle(const char16_t* title) {
    SetWindowTextW(owner.hwnd, Wide(title));
}

uint32_t PaneHost::TickCount() {
    return GetTickCount();
}

CalendarTime PaneHost::UtcToLocal(const CalendarTime& utc) {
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

void PaneHost::WriteLogLine(const char16_t* text, size_t length) {
    log.WriteLogLine(text, length);
}

void PaneHost::EpochChanged() {
    panes.EpochChanged();
}

void PaneHost::EpochEnded(const EpochRecord& record) {
    panes.EpochEnded(record);
}
