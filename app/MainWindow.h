// The top-level window: owns the two panes, routes every private message to its handler,
// and is the core's window on the world (IntakeHost).
#pragma once

#include "app/WindowObject.h"
#include "nmea/IntakeHost.h"
#include "nmea/SentenceIntake.h"
#include "panel/ControlPanel.h"
#include "skyview/SkyView.h"

class MainWindow final : public WindowObject, private IntakeHost {
public:
    MainWindow();
    ~MainWindow() override;

    int Create(HINSTANCE instance, int showCommand);
    static void RegisterWindowClass(HINSTANCE instance, const wchar_t* className);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

private:
    // Shell (app/MainWindow.cpp).
    LRESULT OnCreate();
    void OnDestroy();
    void OnActivate(int state);
    void OnCommand(int command);
    void OnExitCommand();
    void OnTimer(UINT_PTR timer);
    void OnSettleTimer();
    void OnDeviceChange(WPARAM event);

    // Serial link (serial/PortToggle.cpp).
    LRESULT TogglePort();

    // Receiver commands (control/ReceiverCommands.cpp).
    LRESULT ResetReceiver(int trigger, const wchar_t* sentence, const wchar_t* followUp);
    LRESULT SendFixedCommand(const wchar_t* sentence);
    LRESULT OnGetVersion();
    LRESULT OnSendCustom();
    LRESULT OnAutoSendOn();
    LRESULT OnAutoSendOff();

    // Log file (control/LogFile.cpp).
    LRESULT OnLogOpen();
    LRESULT OnLogClose();

    // IntakeHost (app/MainWindowIntake.cpp).
    void SetConsoleColor(uint32_t color) override;
    int ConsoleLineCount() override;
    void ClearConsole() override;
    void AppendToConsole(const char16_t* text) override;
    void SetVersionText(VersionField field, const char16_t* text) override;
    void SetWaasChecked(bool checked) override;
    void EnableResetButtons() override;
    void SetTitle(const char16_t* title) override;
    uint32_t TickCount() override;
    CalendarTime UtcToLocal(const CalendarTime& utc) override;
    void WriteLogLine(const char16_t* text, size_t length) override;
    void RepaintSkyView() override;

    // Declared first, used only after the panes exist: it refers to skyView.data.
    SentenceIntake intake;
    ControlPanel panel;
    SkyView skyView;
};
