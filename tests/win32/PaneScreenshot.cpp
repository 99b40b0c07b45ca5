// Shows the real main window in a realistic state for a screenshot: one epoch of GPS, SBAS,
// GLONASS and BeiDou sentences goes through the program's own intake, with one line failing its
// checksum. Run it through tools/screenshot.sh; it closes itself after a minute.
#include "app/MainWindow.h"
#include "app/Messages.h"

#include <cstdio>
#include <string>

namespace {

const char* const kEpoch[] = {
    "GPRMC,123519.000,A,4807.0381,N,01131.0002,E,0.13,309.62,121226,,,A",
    "GPGSA,A,3,02,05,12,15,18,25,29,,,,,,1.61,0.92,1.32",
    "GPGSV,3,1,10,02,67,112,44,05,41,186,40,12,30,288,38,15,12,047,26",
    "GPGSV,3,2,10,18,25,236,35,25,72,310,47,29,55,061,43,31,08,152,",
    "GPGSV,3,3,10,46,38,209,33,51,20,164,29",
    "GLGSV,2,1,06,67,48,122,36,68,61,025,41,77,18,332,24,78,33,280,30",
    "GLGSV,2,2,06,83,05,090,,84,22,201,19",
    "BDGSV,2,1,05,06,40,150,35,08,62,330,40,13,22,071,28,14,45,255,37",
    "BDGSV,2,2,05,21,10,012,",
    "BDGSA,A,3,06,08,14,,,,,,,,,,1.61,0.92,1.32",
    "GPGGA,123519.000,4807.0381,N,01131.0002,E,1,10,0.92,545.4,M,46.9,M,,",
};

// "$body*hh\r\n" with the checksum of body, or a wrong one.
std::wstring Sentence(const char* body, bool validChecksum) {
    unsigned checksum = 0;
    for (const char* c = body; *c; ++c) {
        checksum ^= static_cast<unsigned char>(*c);
    }
    char line[128];
    std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, validChecksum ? checksum : checksum ^ 1);
    return std::wstring(line, line + std::char_traits<char>::length(line));
}

void Feed(HWND window, const std::wstring& line) {
    SendMessageW(window, UM_NMEA_LINE, reinterpret_cast<WPARAM>(line.c_str()), 0);
}

} // namespace

int main() {
    MainWindow window;
    if (!window.Create(GetModuleHandleW(nullptr), SW_SHOW)) {
        return 1;
    }
    for (int epoch = 0; epoch < 2; ++epoch) {
        for (const char* body : kEpoch) {
            Feed(window.hwnd, Sentence(body, true));
        }
    }
    // A damaged line late enough to stay in view.
    Feed(window.hwnd, Sentence("GPVTG,309.62,T,,M,0.13,N,0.2,K,A", false));
    Feed(window.hwnd, Sentence(kEpoch[0], true));
    SetTimer(window.hwnd, 0, 60000, [](HWND hwnd, UINT, UINT_PTR, DWORD) { DestroyWindow(hwnd); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
