// The Analysis window: is this module good? Signals, sky tracks, position spread and time to
// first fix over the session, with a report to show someone. It collects every epoch, also
// while it is closed; the main window tells it about each line.
#pragma once

#include "analysis/Charts.h"
#include "analysis/LogAnalysis.h"
#include "analysis/Report.h"
#include "base/DialogScale.h"
#include "base/FrameClock.h"
#include "base/WindowObject.h"
#include "nmea/FixValues.h"
#include "skyview/SkyData.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class AnalysisWindow final : public WindowObject {
public:
    AnalysisWindow() = default;
    AnalysisWindow(const AnalysisWindow&) = delete;
    AnalysisWindow& operator=(const AnalysisWindow&) = delete;
    ~AnalysisWindow() override;

    // Makes the window, owned by owner, or brings the open one to the front.
    void Open(HWND owner);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    // After every line: epochs is the intake's count, so a new one adds the decoded state.
    void EpochEnded(const SkyData& sky, const FixValues& values);
    void TakeEpoch(const EpochSample& sample);
    // The Receiver window's campaign; returns 0 as the message's result.
    LRESULT SetTtffResults(const TtffResults& results);
    // The tick count that times the frames and the refreshes; tests drive it.
    void SetTicks(DWORD(WINAPI* source)()) {
        ticks = source;
        frame.ticks = source;
    }
    // The charts of the current view, into area.
    void Paint(HDC dc, const RECT& area) const;
    // Reads a recorded log in the background; the views then describe it. "Analyse Log..."
    // asks for the file and calls this.
    void AnalyseLogFile(const std::wstring& path);

    enum class View { Signals, Sky, Position, TimeToFirstFix };

private:
    BOOL OnInitDialog();
    void OnCommand(int id, int notification);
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
    void Refresh();
    void ShowFigures();
    void Say(const std::wstring& text) const;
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
