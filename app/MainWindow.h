// The top-level window: owns the two panes and the objects that work on them, and routes every
// private message to the object that handles it.
#pragma once

#include "app/EpochSilence.h"
#include "app/PaneHost.h"
#include "app/PaneSet.h"
#include "base/DpiScale.h"
#include "base/WindowObject.h"
#include "control/LogFile.h"
#include "control/ReceiverLink.h"
#include "control/ReceiverCommands.h"
#include "nmea/SentenceIntake.h"
#include "panel/ControlPanel.h"
#include "serial/FreshStart.h"
#include "serial/PortLink.h"
#include "serial/PortSession.h"
#include "skyview/SkyView.h"

// Process-wide start-up state of the main window.
extern LONG Initialising;  // 1 while OnCreate builds the panes
extern BYTE SettlePending; // 1 while the device-settle timer runs

class MainWindow final : public WindowObject {
public:
    // The program's panes, then extraPanes (a test's).
    explicit MainWindow(PaneRows extraPanes = {});

    int Create(HINSTANCE instance, int showCommand);
    static void RegisterWindowClass(HINSTANCE instance, const wchar_t* className);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

    // The tests stand a pipe in for the port.
    PortSession& Session() { return session; }
    PortLink& Link() { return link; }

private:
    LRESULT OnCreate();
    void OnDestroy();
    void OnActivate(int state);
    void OnCommand(int command);
    void OnExitCommand();
    void OnTimer(UINT_PTR timer);
    void OnSettleTimer();
    void OnDeviceChange(WPARAM event);
    LRESULT OnNmeaLine(const char16_t* line, LPARAM recorded);
    LRESULT ShowLogState(LRESULT result);
    void OnDpiChanged(int newDpi, const RECT& suggested);

    ControlPanel panel;
    SkyView skyView;
    PaneSet panes;
    LogFile log{panel};
    PaneHost host{*this, panel, panes, log};
    SentenceIntake intake{skyView.data, host, host, &host};
    PortSession session;
    FreshStart fresh{*this, skyView, intake};
    ReceiverCommands commands{*this, panel, fresh, intake, session};
    ReceiverLink receiver{commands, session, intake};
    PortLink link{*this, session, panel, fresh, &receiver.Window()};
    EpochSilence silence{*this, intake};
    int dpi = kLayoutDpi; // of the monitor the window stands on
};
