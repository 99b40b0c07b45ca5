/*
 * Drives a time-to-first-fix test from the Receiver window. Start clears the list, names the CSV
 * file and takes TtffTest's first step. Ticks, fixes and the restart's write feed the test, and
 * TakeStep acts on each Step it returns. A Restart step records the runs done so far and has the
 * main window write the restart through UM_RESTART, while Finished or Stop ends the test.
 * runsRecorded counts how many of the test's runs are already listed and in the file, so each run
 * is added once.
 */
#include "control/TtffCampaign.h"

#include "base/Messages.h"
#include "control/rules/RestartKinds.h"
#include "control/rules/TtffReport.h"
#include "res/resource.h"

#include <cwchar>
#include <iterator>
#include <vector>

namespace {

std::wstring Widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring SecondsText(double seconds) {
    wchar_t text[32] = {};
    // One decimal place: 12.34 becomes "12.3 s".
    swprintf(text, std::size(text), L"%.1f s", seconds);
    return text;
}

} // namespace

void TtffCampaign::Attach(HWND dialogWindow, HWND ownerWindow) {
    dialog = dialogWindow;
    owner = ownerWindow;
}

void TtffCampaign::Start(int runs, uint32_t timeoutMs, size_t restartKind,
                         const std::wstring& folder) {
    restart = restartKind;
    // A new test clears the previous list and summary.
    SendDlgItemMessageW(dialog, IDC_TTFF_RESULTS, LB_RESETCONTENT, 0, 0);
    SetDlgItemTextW(dialog, IDC_TTFF_SUMMARY, L"");
    runsRecorded = 0;
    SYSTEMTIME start{};
    GetLocalTime(&start);
    // The file is only named here, and TtffCsvFile creates it with the first run.
    csv.Name(folder, start);
    EnableWindow(GetDlgItem(dialog, IDC_TTFF_STOP), TRUE);
    Say(L"");
    // The first step is taken at once, so a restart can go out before Start returns.
    TakeStep(test.Start(runs, timeoutMs));
}

void TtffCampaign::Stop(const wchar_t* why) {
    // Does nothing when no test runs, so a second Stop leaves the status line as it is.
    if (!test.Running()) {
        return;
    }
    test.Stop();
    End(why);
}

void TtffCampaign::OnTick(DWORD nowMs) {
    if (test.Running()) {
        TakeStep(test.OnTick(nowMs));
        // Redrawn on every tick, so the elapsed seconds count up.
        ShowProgress();
    }
}

void TtffCampaign::OnFix(FixReport fix, DWORD nowMs) {
    if (test.Running()) {
        TakeStep(test.OnFix(fix, nowMs));
    }
}

void TtffCampaign::OnWritten(DWORD nowMs) {
    // Only a sentence written while SendRestart waits on the main window counts as the restart;
    // other written sentences are ignored.
    if (restartInFlight) {
        test.RestartWritten(nowMs);
    }
}

void TtffCampaign::End(const wchar_t* why) {
    // Runs not yet listed are recorded before the file closes, so a stopped test keeps them.
    RecordRuns();
    csv.Close();
    EnableWindow(GetDlgItem(dialog, IDC_TTFF_STOP), FALSE);
    SetDlgItemTextW(dialog, IDC_TTFF_PROGRESS, L"");
    std::wstring text = why;
    // The path is shown only once a run was recorded, since the file is created with the first
    // row.
    if (runsRecorded > 0) {
        text += L" Runs written to " + csv.Path();
    }
    Say(text);
}

void TtffCampaign::TakeStep(TtffTest::Step step) {
    switch (step) {
    case TtffTest::Step::Wait: break;
    case TtffTest::Step::RunDone: ShowProgress(); break;
    case TtffTest::Step::Restart:
        // Finished runs are written before the next restart goes out.
        RecordRuns();
        SendRestart();
        break;
    case TtffTest::Step::Finished: End(L"Test finished."); break;
    }
}

void TtffCampaign::SendRestart() {
    restartInFlight = true;
    // SendMessageW returns only after the main window has handled it, and OnWritten may run in the
    // meantime, which restartInFlight lets through; zero means nothing was written.
    const LRESULT written = SendMessageW(owner, UM_RESTART, static_cast<WPARAM>(restart), 0);
    restartInFlight = false;
    if (written == 0) {
        // With no runs yet this was the first restart, so the test never began.
        Stop(runsRecorded == 0 ? L"Test not started: no port is open, or a replay is running."
                               : L"Test stopped: the restart could not be written.");
        return;
    }
    test.RestartWritten(GetTickCount()); // kept when the written sentence was seen already
    ShowProgress();
}

void TtffCampaign::RecordRuns() {
    const std::vector<TtffRun>& runs = test.Runs();
    bool written = true;
    // The loop resumes at runsRecorded, so runs already shown are not added twice.
    for (; runsRecorded < runs.size(); ++runsRecorded) {
        const TtffRun& run = runs[runsRecorded];
        const int number = static_cast<int>(runsRecorded) + 1;
        // A run reads, for example, "Run 3: <time> s, 3D", or "Run 3: no fix in <time> s" when the
        // run ended without a fix.
        const std::wstring time = Widen(Seconds(run.ms)) + L" s";
        const std::wstring text =
            L"Run " + std::to_wstring(number) + L": " +
            (run.fix == FixReport::NoFix
                 ? L"no fix in " + time
                 : time + L", " + (run.fix == FixReport::Fix3D ? L"3D" : L"2D"));
        SendDlgItemMessageW(dialog, IDC_TTFF_RESULTS, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
        // Append is called before the && so every row is tried even after one fails, and the
        // failure is reported once.
        written = csv.Append(CsvRow(number, kRestartKinds[restart].csvName, run)) && written;
    }
    if (!written) {
        Say(L"Could not write " + csv.Path());
    }
    ShowSummary();
}

void TtffCampaign::ShowProgress() {
    if (!test.Running()) {
        return;
    }
    const DWORD now = GetTickCount();
    std::wstring text = L"Run " + std::to_wstring(test.RunNumber()) + L" of " +
                        std::to_wstring(test.RunCount()) + L": ";
    if (test.Measuring()) {
        // Whole seconds: 12.9 s after the restart shows 12.
        text += std::to_wstring(test.ElapsedMs(now) / 1000) + L" s since the restart";
    } else if (!test.Runs().empty()) {
        // Between a fix and the next restart, the last run's time is shown.
        text += L"fix after " + Widen(Seconds(test.Runs().back().ms)) + L" s, holding it";
    }
    SetDlgItemTextW(dialog, IDC_TTFF_PROGRESS, text.c_str());
}

void TtffCampaign::ShowSummary() {
    TtffSummary summary;
    std::wstring text;
    // Statistics appear only when Summarise returns true; with runs but no fix the summary says
    // so, and with no runs it is blank.
    if (Summarise(test.Runs(), summary)) {
        text = L"Min " + SecondsText(summary.minimum) + L"   Median " +
               SecondsText(summary.median) + L"   Mean " + SecondsText(summary.mean) + L"   Max " +
               SecondsText(summary.maximum);
    } else if (!test.Runs().empty()) {
        text = L"No run reached a fix.";
    }
    SetDlgItemTextW(dialog, IDC_TTFF_SUMMARY, text.c_str());
    TtffResults results;
    results.runs = static_cast<int>(test.Runs().size());
    for (const TtffRun& run : test.Runs()) {
        // Counts the runs whose fix is anything but NoFix.
        results.fixes += run.fix != FixReport::NoFix;
    }
    results.summary = summary;
    // results lives on this stack, and SendMessageW returns only after the main window has handled
    // it, so the pointer stays valid for that call.
    SendMessageW(owner, UM_TTFF_RESULTS, 0, reinterpret_cast<LPARAM>(&results));
}

void TtffCampaign::Say(const std::wstring& text) const {
    SetDlgItemTextW(dialog, IDC_RECEIVER_STATUS, text.c_str());
}
