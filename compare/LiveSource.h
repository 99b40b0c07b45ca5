// One side of a comparison read live from a port the Compare window opens itself: a reader thread
// of its own (a port session like the main window's) and an intake of its own, whose epochs go to
// the comparison as they end. Its lines come to a message-only window, so two of them never mix.
#pragma once

#include "analysis/QuietHost.h"
#include "base/WindowObject.h"
#include "compare/EpochPairing.h"
#include "nmea/EpochRecord.h"
#include "nmea/SentenceIntake.h"
#include "serial/PortSession.h"

#include <functional>
#include <string>

class LiveSource final : public WindowObject, private EpochListener {
public:
    using EpochTaker = std::function<void(Side side, const EpochRecord& record)>;
    // stopped: the port's device has gone; what came before stays in the comparison.
    LiveSource(Side side, EpochTaker take, std::function<void(Side side)> stopped);
    LiveSource(const LiveSource&) = delete;
    LiveSource& operator=(const LiveSource&) = delete;
    ~LiveSource() override;

    // port: a friendly name with "(COMn)" or a device name. False when it could not be opened.
    bool Open(const std::wstring& port, DWORD rate);
    // Ends the epoch under way and closes the port.
    void Close();

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override;

private:
    void EpochEnded(const EpochRecord& record) override { take(side, record); }

    Side side;
    EpochTaker take;
    std::function<void(Side)> stopped;
    PortSession session;
    SkyData sky{};
    QuietHost host;
    SentenceIntake intake{sky, host, host, &host};
};
