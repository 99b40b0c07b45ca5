#include "LiveSource.h"

#include "base/Messages.h"

#include <utility>
#include <vector>

namespace {

constexpr wchar_t kSourceClass[] = L"StellwenCompareSource";

void RegisterSourceClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ObjectWindowProc;
    windowClass.hInstance = AppInstance;
    windowClass.lpszClassName = kSourceClass;
    RegisterClassExW(&windowClass); // a second time fails harmlessly
}

} // namespace

LiveSource::LiveSource(Side side, EpochTaker take, std::function<void(Side)> stopped)
    : side(side), take(std::move(take)), stopped(std::move(stopped)) {
    ClearSkyData(sky);
    intake.epochListener = this;
}

LiveSource::~LiveSource() {
    Close();
    if (hwnd != nullptr) {
        DestroyWindow(hwnd);
    }
}

bool LiveSource::Open(const std::wstring& port, DWORD rate) {
    if (hwnd == nullptr) {
        RegisterSourceClass();
        CreateWindowExW(0, kSourceClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, AppInstance,
                        this);
    }
    if (hwnd == nullptr) {
        return false;
    }
    std::vector<wchar_t> text(port.begin(), port.end());
    text.resize(kPortTextLength, L'\0');
    return session.OpenPort(hwnd, text.data(), rate) != 0;
}

void LiveSource::Close() {
    if (session.IsOpen()) {
        session.ClosePortNow();
        intake.EndEpoch();
    }
}

LRESULT LiveSource::HandleMessage(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
    switch (message) {
    case UM_NMEA_LINE:
        if (lParam == kRecordedHeard) {
            host.tick = GetTickCount();
            intake.ParseSentence(reinterpret_cast<const char16_t*>(wParam));
        }
        return 0;
    case UM_PORT_LOST:
        if (static_cast<LONG>(wParam) == session.Generation()) {
            Close();
            stopped(side);
        }
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
