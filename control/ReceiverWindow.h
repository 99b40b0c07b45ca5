// The Receiver window: the bring-up workbench beside the main window. Restarts, the
// time-to-first-fix test, typed and preset commands with the module's answers, the baud search,
// reopening after an unplug and the replay pace. It reaches the main window through private
// messages only.
#pragma once

#include "base/DialogScale.h"
#include "base/OutputFolder.h"
#include "base/WindowObject.h"
#include "control/CommandLog.h"
#include "control/EpoUploader.h"
#include "control/SessionRecorder.h"
#include "control/TtffCampaign.h"
#include "control/rules/LineReading.h"
#include "serial/LinkState.h"

#include <optional>
#include <string>

class ReceiverWindow final : public WindowObject {
public:
    // Makes the window, owned by owner, or brings the open one to the front.
    void Open(HWND owner);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;
    // Outlives the window: a recording goes on while the window is closed only until it closes.
    SessionRecorder& Recorder() { return recorder; }

    // Where session recordings and TTFF CSV files go (with its trailing backslash): the program's
    // folder, or Documents\Stellwen where no file can be made in it (an install under Program
    // Files, a read-only share).
    std::wstring preferredFolder = ProgramFolder();

private:
    BOOL OnInitDialog();
    void OnCommand(int id, int notification);
    void OnDpiChanged(int newDpi, const RECT& suggested);
    void OnClose();
    void OnDestroy();
    void OnTick();
    // The times as the main window took them, when the sentence went out and the line came in:
    // the title's time to first fix is taken from the same two.
    void OnCommandWritten(const wchar_t* sentence, DWORD writtenMs);
    void OnLine(const LineReading& line, DWORD cameMs);
    void OnLinkState(WPARAM state);
    void OnNotice(WPARAM told, const wchar_t* text);
    void OnBaudFound(WPARAM rate);
    void OnReplayProgress(WPARAM percent, LPARAM secondsOfDay);
    void OnEpoProgress(WPARAM acknowledged, LPARAM packets);
    void OnEpoDone(const EpoUploadOutcome& outcome);

    void Restart(int kind);
    void SendTyped();
    void SendPreset();
    void ShowPresetInfo();
    void SetAutoRepeat();
    void SetLogFile();
    void FindBaudRate();
    void SetReopen();
    void SetReplaySpeed();
    void TogglePause();
    void ToggleRecording();
    // The button's text as the recorder stands; says where the file went when it has stopped.
    void ShowRecording();

    void StartTtff();

    void SendTimeAid();
    void SendPositionAid();
    void LoadEpo();
    void ClearEpo();
    void ShowUploading(bool on);

    // Commands need a port; false, with the reason shown, when the link says there is none.
    bool LinkReady();
    // The count in field id, from 1 to limit; 0, with the reason shown, for anything else.
    int ReadCountField(int id, int limit, const wchar_t* label);
    bool SendSentence(const std::u16string& sentence);
    void Say(const std::wstring& text);
    std::wstring Text(int id) const;

    HWND owner = nullptr;
    DialogScale scale;
    std::optional<LinkState> link; // none until the main window has told it
    // The link's state the status line describes (a notice of the link, or the source named when
    // the link changed since); none while it answers something the user did.
    std::optional<LinkState> statusLink;
    CommandLog commandLog;
    TtffCampaign ttff;
    SessionRecorder recorder;
    bool recordingShown = false; // the button reads "Stop Recording"
    // Kept while the window is closed: the main window keeps these settings too.
    bool reopen = true;
    bool repeating = false;
    bool logging = false;
    int replaySpeedIndex = 0;
    bool replayPaused = false;
    bool speaksPair = false; // the module sent a PAIR line
    bool uploading = false;  // an orbit upload runs
    std::string epoRecords;  // what the upload sends, kept while it runs
};
