// A hidden main window for the receiver command and log tests. The port is a pipe whose other
// end the test reads; controls are reached by identifier and messages go in as the panel sends
// them.
#pragma once

#include "app/MainWindow.h"
#include "tests/win32/MessagePump.h"
#include "tests/win32/WindowText.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Stands in for session's open COM port: everything SendSentence writes is collected with the
// time at which it arrived.
class RecordingPort {
public:
    explicit RecordingPort(PortSession& session);
    ~RecordingPort();
    RecordingPort(const RecordingPort&) = delete;
    RecordingPort& operator=(const RecordingPort&) = delete;

    // Everything written so far.
    std::string Received();
    // Arrival time (NowMs) of each complete line (ending with LF), in order.
    std::vector<double> LineTimes();

private:
    void Collect();
    // Takes what the pipe holds; the caller holds the lock.
    void TakeAvailable();

    PortSession& session;
    HANDLE stop = nullptr; // set when the collector is to end
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    std::mutex lock;
    std::string received;
    std::vector<double> lineTimes;
    std::thread collector;
};

// A port that has gone away: every write fails.
class BrokenPort {
public:
    explicit BrokenPort(PortSession& session);
    ~BrokenPort();
    BrokenPort(const BrokenPort&) = delete;
    BrokenPort& operator=(const BrokenPort&) = delete;

private:
    PortSession& session;
    HANDLE writeEnd = nullptr;
};

class ControlTestWindow {
public:
    ControlTestWindow();
    ~ControlTestWindow();
    ControlTestWindow(const ControlTestWindow&) = delete;
    ControlTestWindow& operator=(const ControlTestWindow&) = delete;

    HWND Main() const { return window.hwnd; }
    PortSession& Port() { return window.Session(); }
    PortLink& Link() { return window.Link(); }
    ControlPanel& Panel() const { return *panel; }
    SkyView& Sky() const { return *sky; }

    LRESULT Send(UINT message) const;
    // Posts like the panel's check boxes do and lets the main window handle it.
    void Post(UINT message) const;
    // What the panel does for a click on id; a check box is set to checked first.
    void Click(int id) const;
    void SetChecked(int id, bool checked) const;
    bool Checked(int id) const;
    bool Enabled(int id) const;
    void SetText(int id, const wchar_t* text) const;
    std::wstring Text(int id) const;
    std::wstring ConsoleText() const;
    std::wstring Title() const;
    // Hands a received line to the main window as the reader thread does.
    void Feed(const wchar_t* line) const;

private:
    MainWindow window;
    ControlPanel* panel = nullptr;
    SkyView* sky = nullptr;
};

// Milliseconds on a steady clock finer than the tick count.
double NowMs();
