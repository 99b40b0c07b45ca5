// Measures how many received lines a second the visible console takes under Wine: through the
// panel's batched appends, and with a repaint after every line for comparison; then how long
// emptying a console filled to the intake's limit takes.
//   pane_console_benchmark.exe [lines]
#include "PaneTestSupport.h"

#include "base/Messages.h"
#include "panel/ConsoleEdit.h"
#include "panel/ControlPanel.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr wchar_t kLine[] =
    L"$GPGSV,3,1,12,02,67,112,44,05,41,186,40,12,30,288,38,15,12,047,26*79\r\n";
// The intake empties the console when it holds more lines than this; so does the benchmark.
constexpr int kConsoleLineLimit = 2000;

double Seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / frequency.QuadPart;
}

double LinesPerSecond(ControlPanel& panel, int lines, const std::function<void()>& append) {
    const double start = Seconds();
    for (int line = 0; line < lines; ++line) {
        if (line % kConsoleLineLimit == 0) {
            panel.SetConsoleText(L"");
        }
        panel.SetConsoleColor(line % 10 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
        append();
        Pump(); // a line from the reader arrives between two turns of the message loop
    }
    Pump(100); // the last frame
    return lines / (Seconds() - start - 0.1);
}

// The intake's emptying of a console that has just passed its limit.
double EmptyingMilliseconds(ControlPanel& panel, const std::function<void()>& append) {
    LinesPerSecond(panel, kConsoleLineLimit, append);
    const double start = Seconds();
    panel.SetConsoleText(L"");
    return (Seconds() - start) * 1000;
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 3000;
    AppInstance = GetModuleHandleW(nullptr);
    ControlPanel panel; // outlives its window, which goes with the host
    HostWindow host(580, 320);
    if (!panel.Create(host.Get())) {
        std::printf("the panel could not be created\n");
        return 1;
    }
    SetWindowPos(panel.hwnd, nullptr, 0, 0, 580, 320, SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump(100);

    const auto append = [&] { panel.AppendToConsole(kLine); };
    const double batched = LinesPerSecond(panel, lines, append);
    const double everyLine = LinesPerSecond(panel, lines, [&] {
        HoldConsolePaint(panel.console);
        SendMessageW(panel.console, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(kLine));
        ShowConsoleFrame(panel.console);
        UpdateWindow(panel.console);
    });
    const double emptying = EmptyingMilliseconds(panel, append);
    std::printf("lines: %d\nbatched repaints: %.0f lines/s\nrepaint every line: %.0f lines/s\n"
                "emptying %d lines: %.1f ms\n",
                lines, batched, everyLine, kConsoleLineLimit + 1, emptying);
    return 0;
}
