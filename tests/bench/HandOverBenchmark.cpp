// The bare hand-over that tools/bench-replay.sh holds the program against: a reader thread reads
// a recording in chunks, assembles lines with the program's LineAssembler and hands each to a
// window on the main thread by SendMessageW, whose procedure does nothing with it. Its rate is
// the most that the hand-over alone carries on this machine under Wine.
//   handover_benchmark.exe RECORDING
// prints "LINES lines in MS ms, CPU MS ms: RATE lines/s", the CPU time being the process's own
// (user and system) over the hand-over; the Wine server's share is the caller's to add.
#include "nmea/LineAssembler.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr UINT kLineMessage = WM_APP;
constexpr DWORD kChunkBytes = 4096;

struct Reader {
    HANDLE file;
    HWND window;
};

DWORD WINAPI ReadAndHandOver(void* parameter) {
    const Reader& reader = *static_cast<Reader*>(parameter);
    LineAssembler line;
    uint8_t chunk[kChunkBytes];
    DWORD received = 0;
    while (ReadFile(reader.file, chunk, sizeof chunk, &received, nullptr) && received > 0) {
        for (DWORD i = 0; i < received; ++i) {
            if (line.Add(LineAssembler::FromByte(chunk[i])) == LineAssembler::Step::LineComplete) {
                SendMessageW(reader.window, kLineMessage, reinterpret_cast<WPARAM>(line.Text()), 0);
            }
        }
    }
    PostMessageW(reader.window, WM_CLOSE, 0, 0);
    return 0;
}

long handedOver = 0;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kLineMessage: ++handedOver; return 1;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

double Seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / frequency.QuadPart;
}

double CpuSeconds() {
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return double(uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: handover_benchmark RECORDING\n");
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open the recording\n");
        return 1;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HandOverBenchmark";
    RegisterClassW(&windowClass);
    Reader reader{file, CreateWindowW(windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0,
                                      100, 100, nullptr, nullptr, windowClass.hInstance, nullptr)};
    if (!reader.window) {
        std::fprintf(stderr, "cannot create the window\n");
        return 1;
    }

    const double start = Seconds();
    const double cpuStart = CpuSeconds();
    const HANDLE thread = CreateThread(nullptr, 0, ReadAndHandOver, &reader, 0, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    const double elapsed = Seconds() - start;
    const double cpu = CpuSeconds() - cpuStart;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(file);
    std::printf("%ld lines in %.0f ms, CPU %.0f ms: %.0f lines/s\n", handedOver, elapsed * 1000,
                cpu * 1000, handedOver / elapsed);
    return 0;
}
