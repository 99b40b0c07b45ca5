// The Analysis window: is this module good? Signals, sky tracks, position spread and time to
// first fix over the session, with a report to show someone. A pane of the main window that is a
// window of its own: it collects every epoch as it ends, also while it is closed, from the start
// of the port's or replay's session.
#pragma once

#include "analysis/Charts.h"
#include "analysis/LogAnalysis.h"
#include "analysis/Report.h"
#include "base/DialogScale.h"
#include "base/FrameClock.h"
#include "base/Pane.h"
#include "base/WindowObject.h"
#include "nmea/EpochRecord.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class AnalysisWindow final : public WindowObject, public Pane {
public:
    AnalysisWindow() = default;
    AnalysisWindow(const AnalysisWindow&) = delete;
    AnalysisWindow& operator=(const AnalysisWindow&) = delete;
    ~AnalysisWindow() override;

    // Makes the window, owned by owner, or brings the open one to the front.
    void Open(HWND owner);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    // The window is made when the menu command asks for it; until then it only collects.
    bool CreateIn(HWND owner, const RECT& area) override;
    void OnEpoch() override {}
    void OnEpochEnded(const EpochRecord& record) override;
    void OnSessionStarted(bool replay) override;
    // The tick count that times the frames and the refreshes; tests drive it.
    void SetTicks(DWORD(WINAPI* source)()) {
        ticks = source;
        frame.ticks = source;
    }
    // The charts of the current view, into area.
    void Paint(HDC dc, const RECT& area) override;
    void Refresh() override { Changed(); }
    bool OnCommand(int command) override;
    // The Receiver window's campaign results.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void TakeEpoch(const EpochSample& sample);
    void SetTtffResults(const TtffResults& results);
    // Reads a recorded log in the background; the views then describe it. "Analyse Log..."
    // asks for the file and calls this.
    void AnalyseLogFile(const std::wstring& path);

    enum class View { Signals, Sky, Position, TimeToFirstFix };

private:
    BOOL OnInitDialog();
    void OnControl(int id, int notification);
    void OnSize();
    void OnDpiChanged(int newDpi, const RECT& suggested);
    void OnFrame();
    void OnPaint();
    void OnViewChanged();

    void ChooseLog();
    void OnLogProgress(WPARAM percent);
    void OnLogDone();
    void StopLogReader();
    void ShowReading(bool reading);
    const SessionHistory& Shown() const { return logHistory ? *logHistory : history; }

    void Reset();
    void ApplyReference();
    void ExportReport();
    void Changed();
    void RefreshWhenDue();
    void RefreshNow();
    void ShowFigures();
    void Say(const std::wstring& text) const;
    // The text of a control of the main window's panel.
    std::string PanelText(int id) const;
    RECT ChartArea() const;
    ReportSession Session() const;

    // A log read on the worker thread: only the worker touches it until UM_ANALYSIS_DONE.
    struct LogJob {
        std::wstring name;
        SessionHistory history;
        LogAnalysisResult result;
        std::atomic<bool> cancel{false};
    };

    HWND owner = nullptr;
    SessionHistory history;                     // what the port brought
    std::unique_ptr<SessionHistory> logHistory; // the log last read, shown in place of the port's
    std::string logVersion;
    // Where the port's session came from, as the panel said when it started.
    std::string sessionSource;
    std::string sessionRate;
    std::wstring logName;
    std::unique_ptr<LogJob> job;
    std::thread reader;
    Reference reference;
    SessionFigures figures;
    std::optional<TtffResults> ttff;
    std::vector<Chart> charts; // of the current view
    View view = View::Signals;
    SystemMask filter = SystemMask().set();
    FrameClock frame;
    DWORD(WINAPI* ticks)() = GetTickCount;
    DialogScale scale;
    bool stale = true;
    DWORD lastRefresh = 0;
    DWORD refreshCost = 0; // ms the last refresh took; a long history refreshes less often
};
