// The Compare window: which is better, module A or B, this antenna or that? Two sources, each a
// recorded file or a live port (the main window's, or one this window opens on its own reader
// thread), paired by receiver time; per satellite and system the C/N0 difference, the difference
// against elevation, each one's fixes, and a page to show someone. A pane of the main window that
// is a window of its own, opened from the menu.
#pragma once

#include "base/DialogScale.h"
#include "base/Pane.h"
#include "base/WindowObject.h"
#include "compare/ComparisonFigures.h"
#include "compare/LiveSource.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class CompareWindow final : public WindowObject, public Pane {
public:
    CompareWindow();
    CompareWindow(const CompareWindow&) = delete;
    CompareWindow& operator=(const CompareWindow&) = delete;
    ~CompareWindow() override;

    // Makes the window, owned by owner, or brings the open one to the front.
    void Open(HWND owner);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    bool CreateIn(HWND owner, const RECT& area) override;
    void OnEpoch() override {}
    // The main window's port, when a side is that port.
    void OnEpochEnded(const EpochRecord& record) override;
    void Paint(HDC dc, const RECT& area) override;
    void Refresh() override { Show(); }
    bool OnCommand(int command) override;

    // Compares two recorded files on a worker thread, as Start does with two files chosen.
    void CompareFiles(const std::wstring& fileA, const std::wstring& fileB);
    // Writes the page and the two CSV files to the output folder; its message, or why not.
    std::wstring ExportComparison();

    // What a side reads from: kind and, for a port, its text and rate, for a file its path.
    enum class SourceKind { None, MainPort, Port, File };
    struct Source {
        SourceKind kind = SourceKind::None;
        std::wstring text; // the port's text or the file's path
        DWORD rate = 0;
    };

private:
    BOOL OnInitDialog();
    void OnControl(int id, int notification);
    void OnNotify(const NMHDR& header);
    void OnSize();
    void OnTimer();
    void OnPaint();

    void FillSources(int side);
    void OnSourceChosen(int side);
    void StartOrStop();
    void Start();
    void Stop();
    void OnFilesDone();
    void TakeEpoch(Side side, const EpochRecord& record);
    void SourceStopped(Side side);
    void ReadNamesAndReference();
    void Show();
    void ShowTable();
    void ShowFigures();
    void Say(const std::wstring& text) const;
    RECT ChartArea() const;
    bool Running() const;

    // Two recordings read on the worker thread: only the worker touches it until UM_COMPARE_DONE.
    struct FileJob {
        std::wstring paths[kSideCount];
        std::unique_ptr<Comparison> comparison;
        std::string error;
    };

    HWND owner = nullptr;
    std::array<Source, kSideCount> sources;
    SourceNames names = {"A", "B"};
    Reference reference;
    std::unique_ptr<Comparison> comparison;
    ComparisonFigures figures;
    std::unique_ptr<LiveSource> live[kSideCount];
    bool mainPortSide[kSideCount] = {};
    std::unique_ptr<FileJob> job;
    std::thread reader;
    DifferenceColumn sortColumn = DifferenceColumn::Difference;
    bool sortDescending = true;
    DialogScale scale;
};
