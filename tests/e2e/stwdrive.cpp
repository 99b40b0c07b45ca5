// stwdrive: drives a running stellwen.exe with window messages, for the end-to-end tests and the
// demo. Runs under Wine in the same prefix and display as the program.
//
//   stwdrive.exe COMMAND [ARGS] [COMMAND [ARGS]]...
//
// Commands run in order; the first that fails ends the run with exit code 1 and a line on
// stderr. Results are printed one per line. Times are in milliseconds; every wait polls.
//   find TIMEOUT                  wait for the main window and its panes; prints the process id
//   ports                         print the port list's entries, one a line
//   select-port TEXT              select the port list entry TEXT (exact)
//   type ID TEXT                  clear the selection of list box ID and type TEXT into it
//   select-baud INDEX             select a baud list entry by position
//   press ID                      press the panel button ID (sent: returns when handled); prints ms
//   post-press ID                 press the button ID without waiting (for buttons that open a
//                                 dialog)
//   message NUMBER                send a private message to the main window; prints its result
//   send NUMBER WPARAM            the same with that wParam
//   compare-main-port             the open Compare window compares the main window's port with itself
//   mark | elapsed                remember the time; print the milliseconds since the mark
//   title | text ID | console     print the window title, a control's text, the console text
//   console-lines                 print the console's line count
//   wait-title TEXT TIMEOUT       wait until the title starts with TEXT; prints it
//   wait-text ID TEXT TIMEOUT     wait until control ID's text contains TEXT
//   wait-console TEXT TIMEOUT     wait until the console contains TEXT
//   wait-console-end TEXT TIMEOUT wait until the console's last line is TEXT; reads the text only
//                                 when the last line has TEXT's length (for benchmarks: the poll
//                                 costs the program little however long the console grows)
//   wait-console-lines N TIMEOUT  wait until the console has at least N lines
//   watch-console-lines TEXT TIMEOUT   wait until the console contains TEXT, sampling its line
//                                 count all along; prints the most lines seen
//   pixels console|sky RRGGBB     print how many pixels of that colour the pane shows
//   wait-pixels console|sky RRGGBB N TIMEOUT   wait until at least N such pixels show
//   wait-pixels-at-most console|sky RRGGBB N TIMEOUT   wait until at most N show
//   dialog-open PATH TIMEOUT      in the open-file dialog (the replay's or the orbit file's),
//                                 enter PATH and press OK
//   dialog-cancel TIMEOUT         cancel the open-file dialog
//   dialog-filters TIMEOUT        print the open-file dialog's file types, one a line, then the
//                                 position (from 1) of the one selected
//   repaint console|sky           ask the pane to paint itself again
//   update-rate MS                sample both panes for MS; prints how often per second the
//                                 console and the sky view changed on the screen
//   threads | handles             print the process's thread or handle count
//   wait-threads-at-most N TIMEOUT / wait-handles-at-most N TIMEOUT
//   answers TIMEOUT               fail unless the main window answers a message in time
//   cycle N                       press Start and Close N times; prints the total ms
//   sleep MS                      wait (for pacing a demo, not for synchronising)
//   quit TIMEOUT                  close the main window and wait until the process has ended
#include "base/Messages.h"
#include "res/resource.h"
#include "tests/e2e/ArgumentDriver.h"
#include "tests/e2e/Target.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>

namespace {

constexpr DWORD kPollMs = 50;
constexpr DWORD kSampleMs = 5;
// The replay's open-file dialog, and the Receiver window's for orbit files.
constexpr const wchar_t* kDialogTitles[] = {L"WAVE Files", L"Load EPO"};
constexpr int kFileNameControls[] = {0x47C, 0x480}; // cmb13 (explorer style), edt1
constexpr int kFileTypeList = 0x470;                // cmb1

void Print(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
    std::fflush(stdout);
}

bool Poll(DWORD timeoutMs, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(kPollMs);
    }
}

// Prints a combo box's entries one a line; returns how many.
LRESULT PrintEntries(HWND box) {
    const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring entry(static_cast<size_t>(SendMessageW(box, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
        Print(entry);
    }
    return count;
}

COLORREF ParseColour(const wchar_t* hex) {
    const unsigned long rgb = wcstoul(hex, nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class Driver final : public ArgumentDriver {
public:
    Driver(int count, wchar_t** arguments) : ArgumentDriver("stwdrive", count, arguments) {}

private:
    HWND Pane(const std::wstring& name) const {
        return name == L"console" ? target.Console() : target.Sky();
    }

    bool Press(int id, bool wait) {
        const HWND button = target.Control(id);
        if (!button || !IsWindowEnabled(button)) {
            return false;
        }
        const WPARAM command = MAKEWPARAM(id, BN_CLICKED);
        if (!wait) {
            return PostMessageW(target.Panel(), WM_COMMAND, command,
                                reinterpret_cast<LPARAM>(button));
        }
        const DWORD start = GetTickCount();
        SendMessageW(target.Panel(), WM_COMMAND, command, reinterpret_cast<LPARAM>(button));
        Print(std::to_wstring(GetTickCount() - start));
        return true;
    }

    static HWND FileDialog() {
        for (const wchar_t* title : kDialogTitles) {
            if (const HWND dialog = FindWindowW(L"#32770", title)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // The open Compare window takes the main window's port as both sources and starts.
    static bool CompareMainPort() {
        const HWND compare = FindWindowW(L"#32770", L"Compare");
        if (compare == nullptr) {
            std::fprintf(stderr, "stwdrive: no Compare window\n");
            return false;
        }
        for (const int id : {IDC_COMPARE_SOURCE_A, IDC_COMPARE_SOURCE_B}) {
            const HWND box = GetDlgItem(compare, id);
            const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(L"Main window's port"));
            if (index < 0) {
                return false;
            }
            SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            SendMessageW(compare, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(box));
        }
        SendMessageW(compare, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_START, BN_CLICKED), 0);
        return true;
    }

    bool Step(const std::wstring& command) override {
        if (command == L"find") {
            const DWORD timeout = TakeNumber();
            if (!Poll(timeout, [this] { return target.Find(); })) {
                return false;
            }
            Print(std::to_wstring(target.ProcessId()));
            return true;
        }
        if (!target.Main() && !target.Find()) {
            std::fprintf(stderr, "stwdrive: no Stellwen window\n");
            return false;
        }
        if (command == L"type") {
            const HWND box = target.Control(TakeNumber());
            const std::wstring text = Take();
            SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            return SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) &&
                   SendMessageW(box, CB_GETCURSEL, 0, 0) == CB_ERR;
        }
        if (command == L"select-port") {
            const std::wstring text = Take();
            const HWND box = target.Control(IDC_PORT);
            const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(text.c_str()));
            return index != CB_ERR && SendMessageW(box, CB_SETCURSEL, index, 0) == index;
        }
        if (command == L"ports") {
            return PrintEntries(target.Control(IDC_PORT)) > 0;
        }
        if (command == L"select-baud") {
            const int index = TakeNumber();
            return SendMessageW(target.Control(IDC_BAUD), CB_SETCURSEL, index, 0) == index;
        }
        if (command == L"press" || command == L"post-press") {
            return Press(TakeNumber(), command == L"press");
        }
        if (command == L"message") {
            const UINT message = static_cast<UINT>(TakeNumber());
            Print(std::to_wstring(SendMessageW(target.Main(), message, 0, 0)));
            return true;
        }
        if (command == L"compare-main-port") {
            return CompareMainPort();
        }
        if (command == L"send") {
            const UINT message = static_cast<UINT>(TakeNumber());
            const WPARAM wParam = static_cast<WPARAM>(TakeNumber());
            Print(std::to_wstring(SendMessageW(target.Main(), message, wParam, 0)));
            return true;
        }
        if (command == L"mark") {
            markTicks = GetTickCount();
            return true;
        }
        if (command == L"elapsed") {
            Print(std::to_wstring(GetTickCount() - markTicks));
            return true;
        }
        if (command == L"window-rect") {
            RECT area{};
            GetWindowRect(target.Main(), &area);
            Print(std::to_wstring(area.left) + L" " + std::to_wstring(area.top) + L" " +
                  std::to_wstring(area.right - area.left) + L" " +
                  std::to_wstring(area.bottom - area.top));
            return true;
        }
        if (command == L"title") {
            Print(Target::Text(target.Main()));
            return true;
        }
        if (command == L"text") {
            Print(Target::Text(target.Control(TakeNumber())));
            return true;
        }
        if (command == L"console") {
            Print(Target::Text(target.Console()));
            return true;
        }
        if (command == L"console-lines") {
            Print(std::to_wstring(SendMessageW(target.Console(), EM_GETLINECOUNT, 0, 0)));
            return true;
        }
        if (command == L"wait-title" || command == L"wait-text" || command == L"wait-console") {
            const HWND control = command == L"wait-text" ? target.Control(TakeNumber()) : nullptr;
            const std::wstring wanted = Take();
            const bool prefix = command == L"wait-title";
            const DWORD timeout = TakeNumber();
            std::wstring text;
            const bool seen = Poll(timeout, [&] {
                // Looked up on each poll: the program replaces a long console it empties.
                text = Target::Text(command == L"wait-title"  ? target.Main()
                                    : command == L"wait-text" ? control
                                                              : target.Console());
                return prefix ? text.rfind(wanted, 0) == 0
                              : text.find(wanted) != std::wstring::npos;
            });
            Print(text.substr(0, 200));
            return seen;
        }
        if (command == L"wait-console-end") {
            const std::wstring wanted = Take();
            const DWORD timeout = TakeNumber();
            return Poll(timeout, [&] {
                const HWND console = target.Console();
                if (Target::LastLineLength(console) != static_cast<LRESULT>(wanted.size())) {
                    return false;
                }
                std::wstring text = Target::Text(console);
                text.erase(text.find_last_not_of(L"\r\n") + 1);
                return text.size() >= wanted.size() &&
                       text.compare(text.size() - wanted.size(), wanted.size(), wanted) == 0;
            });
        }
        if (command == L"wait-console-lines") {
            const LRESULT lines = TakeNumber();
            const DWORD timeout = TakeNumber();
            return Poll(timeout, [&] {
                return SendMessageW(target.Console(), EM_GETLINECOUNT, 0, 0) >= lines;
            });
        }
        if (command == L"watch-console-lines") {
            const std::wstring wanted = Take();
            const DWORD timeout = TakeNumber();
            LRESULT most = 0;
            const bool seen = Poll(timeout, [&] {
                // Looked up on each poll: the program replaces a long console it empties.
                const HWND console = target.Console();
                most = std::max(most, SendMessageW(console, EM_GETLINECOUNT, 0, 0));
                return Target::Text(console).find(wanted) != std::wstring::npos;
            });
            Print(std::to_wstring(most));
            return seen;
        }
        if (command == L"pixels") {
            const HWND pane = Pane(Take());
            Print(std::to_wstring(Target::CountPixels(pane, ParseColour(Take()))));
            return true;
        }
        if (command == L"wait-pixels" || command == L"wait-pixels-at-most") {
            const bool atLeast = command == L"wait-pixels";
            const HWND pane = Pane(Take());
            const COLORREF colour = ParseColour(Take());
            const long wanted = TakeNumber();
            const DWORD timeout = TakeNumber();
            long seen = 0;
            const bool enough = Poll(timeout, [&] {
                seen = Target::CountPixels(pane, colour);
                return atLeast ? seen >= wanted : seen <= wanted;
            });
            Print(std::to_wstring(seen));
            return enough;
        }
        if (command == L"dialog-open" || command == L"dialog-cancel") {
            const std::wstring path = command == L"dialog-open" ? Take() : L"";
            const DWORD timeout = TakeNumber();
            HWND dialog = nullptr;
            if (!Poll(timeout, [&] { return (dialog = FileDialog()) != nullptr; })) {
                return false;
            }
            if (command == L"dialog-open") {
                bool entered = false;
                for (const int id : kFileNameControls) {
                    entered |= SetDlgItemTextW(dialog, id, path.c_str()) != 0;
                }
                if (!entered) {
                    return false;
                }
            }
            const int button = command == L"dialog-open" ? IDOK : IDCANCEL;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
            return Poll(timeout, [] { return FileDialog() == nullptr; });
        }
        if (command == L"dialog-filters") {
            HWND dialog = nullptr;
            if (!Poll(TakeNumber(), [&] { return (dialog = FileDialog()) != nullptr; })) {
                return false;
            }
            const HWND types = GetDlgItem(dialog, kFileTypeList);
            const bool listed = PrintEntries(types) > 0;
            Print(std::to_wstring(SendMessageW(types, CB_GETCURSEL, 0, 0) + 1));
            return listed;
        }
        if (command == L"repaint") {
            return RedrawWindow(Pane(Take()), nullptr, nullptr,
                                RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN) != 0;
        }
        if (command == L"update-rate") {
            const DWORD duration = TakeNumber();
            // The console is looked up at every sample: emptying a long one replaces it.
            const auto panes = [this] {
                return std::array<HWND, 2>{target.Console(), target.Sky()};
            };
            size_t last[2] = {Target::PictureHash(panes()[0]), Target::PictureHash(panes()[1])};
            long changes[2] = {};
            const DWORD start = GetTickCount();
            while (GetTickCount() - start < duration) {
                Sleep(kSampleMs);
                const std::array<HWND, 2> now = panes();
                for (int i = 0; i < 2; ++i) {
                    const size_t hash = Target::PictureHash(now[i]);
                    changes[i] += hash != last[i];
                    last[i] = hash;
                }
            }
            for (const long count : changes) {
                Print(std::to_wstring(count * 1000.0 / duration));
            }
            return true;
        }
        if (command == L"threads") {
            Print(std::to_wstring(target.ThreadCount()));
            return true;
        }
        if (command == L"handles") {
            Print(std::to_wstring(target.HandleCount()));
            return true;
        }
        if (command == L"wait-threads-at-most" || command == L"wait-handles-at-most") {
            const bool threads = command == L"wait-threads-at-most";
            const long limit = TakeNumber();
            const DWORD timeout = TakeNumber();
            long seen = 0;
            const bool reached = Poll(timeout, [&] {
                seen = threads ? target.ThreadCount() : target.HandleCount();
                return seen >= 0 && seen <= limit;
            });
            Print(std::to_wstring(seen));
            return reached;
        }
        if (command == L"answers") {
            return target.Answers(TakeNumber());
        }
        if (command == L"cycle") {
            const int cycles = TakeNumber();
            const DWORD start = GetTickCount();
            for (int i = 0; i < cycles; ++i) {
                const HWND button = target.Control(IDC_START);
                const WPARAM press = MAKEWPARAM(IDC_START, BN_CLICKED);
                SendMessageW(target.Panel(), WM_COMMAND, press, reinterpret_cast<LPARAM>(button));
                SendMessageW(target.Panel(), WM_COMMAND, press, reinterpret_cast<LPARAM>(button));
            }
            Print(std::to_wstring(GetTickCount() - start));
            return true;
        }
        if (command == L"sleep") {
            Sleep(static_cast<DWORD>(TakeNumber()));
            return true;
        }
        if (command == L"quit") {
            return target.CloseAndWait(TakeNumber());
        }
        std::fprintf(stderr, "stwdrive: unknown command %ls\n", command.c_str());
        return false;
    }

    DWORD markTicks = 0;
    Target target;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    return Driver(argc, argv).Run();
}
