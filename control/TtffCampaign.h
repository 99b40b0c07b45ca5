// The Receiver window's time-to-first-fix test: it writes each restart through the main window,
// times the runs with TtffTest, lists them with their statistics in the window and appends them to
// a CSV file in the output folder.
#pragma once

#include "control/TtffCsvFile.h"
#include "control/rules/TtffTest.h"

#include <windows.h>

#include <cstddef>
#include <string>

class TtffCampaign {
public:
    // dialog: the Receiver window, whose test controls and status line this fills; owner: the main
    // window, which writes the restarts.
    void Attach(HWND dialog, HWND owner);
    bool Running() const { return test.Running(); }

    // restart: a row of kRestartKinds; folder: where the CSV file goes, with its trailing
    // backslash.
    void Start(int runs, uint32_t timeoutMs, size_t restart, const std::wstring& folder);
    // Ends a running test with why in the status line; the file keeps the runs done.
    void Stop(const wchar_t* why);

    void OnTick(DWORD nowMs);
    void OnFix(FixReport fix, DWORD nowMs);
    // A sentence was written: the test's restart, while one is under way.
    void OnWritten(DWORD nowMs);

private:
    void End(const wchar_t* why);
    void TakeStep(TtffTest::Step step);
    void SendRestart();
    void RecordRuns();
    void ShowProgress();
    void ShowSummary();
    void Say(const std::wstring& text) const;

    HWND dialog = nullptr;
    HWND owner = nullptr;
    TtffTest test;
    TtffCsvFile csv;
    size_t restart = 0;           // the restart of the running test
    bool restartInFlight = false; // its restart is being written now
    size_t runsRecorded = 0;      // runs shown and written
};
