#include "ControlTestWindow.h"

#include "PaneTestSupport.h"

#include "base/Messages.h"
#include "tests/win32/ProcessState.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
constexpr DWORD kPipeBytes = 1 << 16;
constexpr DWORD kCollectEveryMs = 1;

template <typename Object> Object* BoundObject(HWND window) {
    return dynamic_cast<Object*>(
        reinterpret_cast<WindowObject*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
}
} // namespace

RecordingPort::RecordingPort(PortSession& session) : session(session) {
    CreatePipe(&readEnd, &writeEnd, nullptr, kPipeBytes);
    stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    session.portHandle = writeEnd;
    collector = std::thread([this] { Collect(); });
}

RecordingPort::~RecordingPort() {
    session.portHandle = INVALID_HANDLE_VALUE;
    SetEvent(stop);
    collector.join();
    CloseHandle(stop);
    CloseHandle(writeEnd);
    CloseHandle(readEnd);
}

// While the UI thread is busy in a handler the collector stamps the lines as they come.
void RecordingPort::Collect() {
    do {
        std::lock_guard<std::mutex> guard(lock);
        TakeAvailable();
    } while (WaitForSingleObject(stop, kCollectEveryMs) == WAIT_TIMEOUT);
}

void RecordingPort::TakeAvailable() {
    DWORD available = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char bytes[256];
        DWORD count = 0;
        if (!ReadFile(readEnd, bytes, sizeof bytes, &count, nullptr)) {
            return;
        }
        const double now = NowMs();
        for (DWORD i = 0; i < count; ++i) {
            received += bytes[i];
            if (bytes[i] == '\n') {
                lineTimes.push_back(now);
            }
        }
    }
}

std::string RecordingPort::Received() {
    std::lock_guard<std::mutex> guard(lock);
    TakeAvailable(); // what the collector has not taken yet is still in the pipe
    return received;
}

std::vector<double> RecordingPort::LineTimes() {
    std::lock_guard<std::mutex> guard(lock);
    TakeAvailable();
    return lineTimes;
}

BrokenPort::BrokenPort(PortSession& session) : session(session) {
    HANDLE readEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, nullptr, kPipeBytes);
    CloseHandle(readEnd);
    session.portHandle = writeEnd;
}

BrokenPort::~BrokenPort() {
    session.portHandle = INVALID_HANDLE_VALUE;
    CloseHandle(writeEnd);
}

ControlTestWindow::ControlTestWindow() {
    ResetProcessState();
    if (window.Create(GetModuleHandleW(nullptr), SW_HIDE) == 0) {
        ADD_FAILURE() << "the main window was not created";
        return;
    }
    for (HWND child = GetWindow(window.hwnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (auto* found = BoundObject<ControlPanel>(child)) {
            panel = found;
        } else if (auto* found = BoundObject<SkyView>(child)) {
            sky = found;
        }
    }
    if (panel == nullptr || sky == nullptr) {
        ADD_FAILURE() << "the panes were not found";
    }
}

ControlTestWindow::~ControlTestWindow() {
    Send(UM_AUTO_SEND_OFF);
    // The shell's destroy closes the log without forgetting the handle; forget it here.
    Send(UM_LOG_CLOSE);
    DestroyWindow(window.hwnd);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

LRESULT ControlTestWindow::Send(UINT message) const {
    return SendMessageW(window.hwnd, message, 0, 0);
}

void ControlTestWindow::Post(UINT message) const {
    PostMessageW(window.hwnd, message, 0, 0);
    Pump();
}

void ControlTestWindow::Click(int id) const {
    SendMessageW(panel->hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(panel->Control(id)));
    Pump();
}

void ControlTestWindow::SetChecked(int id, bool checked) const {
    CheckDlgButton(panel->hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool ControlTestWindow::Checked(int id) const {
    return IsDlgButtonChecked(panel->hwnd, id) == BST_CHECKED;
}

bool ControlTestWindow::Enabled(int id) const {
    return IsWindowEnabled(panel->Control(id));
}

void ControlTestWindow::SetText(int id, const wchar_t* text) const {
    panel->SetControlText(id, text);
}

std::wstring ControlTestWindow::Text(int id) const {
    return WindowText(panel->Control(id));
}

std::wstring ControlTestWindow::ConsoleText() const {
    return WindowText(panel->console);
}

std::wstring ControlTestWindow::Title() const {
    return WindowText(window.hwnd);
}

void ControlTestWindow::Feed(const wchar_t* line) const {
    SendMessageW(window.hwnd, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line), 0);
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
