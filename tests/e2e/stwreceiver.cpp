// stwreceiver: opens and drives the Receiver window (or the Analysis window) of a running
// stellwen.exe, for the end-to-end tests of the workbench and of the analysis.
//
//   stwreceiver.exe COMMAND [ARGS] [COMMAND [ARGS]]...
//   analysis                  the commands after it drive the Analysis window
//   open TIMEOUT              open the window as its menu command does and wait for it
//   place LEFT TOP WIDTH HEIGHT   move the window there at that outer size, above the others
//   close                     close the window as its close box does
//   window-rect               print the window's left, top, width and height
//   tab ID INDEX              choose tab INDEX of tab control ID with the arrow keys, as a
//                             user does, and wait until it is chosen
//   press ID                  press button ID (sent: returns when handled)
//   post-press ID             press button ID without waiting (for one that opens a dialog)
//   check ID 0|1              set check box ID and click it, as a user's click does
//   type ID TEXT              set the text of control ID
//   select ID INDEX           choose entry INDEX of list ID, as a user's choice does
//   text ID                   print the text of control ID
//   list ID                   print the entries of list box ID, one a line
//   wait-text ID TEXT TIMEOUT wait until control ID's text contains TEXT; prints it
//   wait-list ID TEXT TIMEOUT wait until an entry of list box ID contains TEXT; prints it
// The first command that fails ends the run with exit code 1 and a line on stderr.
#include "res/resource.h"
#include "tests/e2e/ArgumentDriver.h"
#include "tests/e2e/Target.h"
#include "tests/win32/WindowText.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kPollMs = 50;

// As UTF-8: the figures hold Greek letters, which the C runtime's wide printing stops at.
void Print(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    std::printf("%s\n", utf8.c_str());
    std::fflush(stdout);
}

bool Poll(DWORD timeoutMs, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(kPollMs);
    }
    return true;
}

// An owned window of the program, found by its title and opened by its menu command.
struct OwnedWindow {
    const wchar_t* title;
    int menuCommand;
};
constexpr OwnedWindow kReceiver = {L"Receiver", IDM_RECEIVER};
constexpr OwnedWindow kAnalysis = {L"Analysis", IDM_ANALYSIS};

class Driver final : public ArgumentDriver {
public:
    Driver(int count, wchar_t** arguments) : ArgumentDriver("stwreceiver", count, arguments) {}

private:
    OwnedWindow driven = kReceiver;

    HWND Window() const { return FindWindowW(L"#32770", driven.title); }
    HWND Control() { return GetDlgItem(Window(), TakeNumber()); }

    bool Open() {
        const DWORD timeout = TakeNumber();
        Target target;
        if (!target.Find()) {
            return false;
        }
        PostMessageW(target.Main(), WM_COMMAND, MAKEWPARAM(driven.menuCommand, 0), 0);
        // The window can be found while its controls are still being made; it is shown after.
        return Poll(timeout, [this] {
            const HWND window = Window();
            return window != nullptr && IsWindowVisible(window);
        });
    }

    bool Step(const std::wstring& command) override {
        if (command == L"analysis") {
            driven = kAnalysis;
            return true;
        }
        if (command == L"open") {
            return Open();
        }
        if (command == L"place") {
            const int left = TakeNumber();
            const int top = TakeNumber();
            const int width = TakeNumber();
            const int height = TakeNumber();
            return SetWindowPos(Window(), HWND_TOP, left, top, width, height, 0) != FALSE;
        }
        if (command == L"close") {
            const HWND window = Window();
            PostMessageW(window, WM_CLOSE, 0, 0);
            return Poll(5000, [window] { return !IsWindow(window); });
        }
        if (command == L"window-rect") {
            RECT area{};
            GetWindowRect(Window(), &area);
            Print(std::to_wstring(area.left) + L" " + std::to_wstring(area.top) + L" " +
                  std::to_wstring(area.right - area.left) + L" " +
                  std::to_wstring(area.bottom - area.top));
            return true;
        }
        const HWND control = Control();
        if (control == nullptr) {
            return false;
        }
        const int id = GetDlgCtrlID(control);
        if (command == L"press") {
            SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(control));
            return true;
        }
        if (command == L"post-press") {
            return PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                reinterpret_cast<LPARAM>(control)) != FALSE;
        }
        if (command == L"check") {
            SendMessageW(control, BM_SETCHECK, TakeNumber() ? BST_CHECKED : BST_UNCHECKED, 0);
            SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(control));
            return true;
        }
        if (command == L"type") {
            return SetWindowTextW(control, Take());
        }
        if (command == L"select") {
            const int index = TakeNumber();
            SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(control));
            return SendMessageW(control, CB_GETCURSEL, 0, 0) == index;
        }
        if (command == L"text") {
            Print(Target::Text(control));
            return true;
        }
        if (command == L"tab") {
            // The tab control tells its window of the change itself, as for a user's key.
            const int index = TakeNumber();
            return Poll(5000, [&] {
                const LRESULT chosen = SendMessageW(control, TCM_GETCURSEL, 0, 0);
                if (chosen != index) {
                    PostMessageW(control, WM_KEYDOWN, chosen < index ? VK_RIGHT : VK_LEFT, 0);
                }
                return chosen == index;
            });
        }
        if (command == L"list") {
            for (const std::wstring& entry : ListBoxEntries(control)) {
                Print(entry);
            }
            return true;
        }
        if (command == L"wait-text" || command == L"wait-list") {
            const std::wstring wanted = Take();
            const DWORD timeout = TakeNumber();
            std::wstring seen;
            const bool found = Poll(timeout, [&] {
                const std::vector<std::wstring> texts =
                    command == L"wait-list" ? ListBoxEntries(control)
                                            : std::vector<std::wstring>{Target::Text(control)};
                for (const std::wstring& text : texts) {
                    if (text.find(wanted) != std::wstring::npos) {
                        seen = text;
                        return true;
                    }
                }
                return false;
            });
            Print(seen);
            return found;
        }
        std::fprintf(stderr, "stwreceiver: unknown command %ls\n", command.c_str());
        return false;
    }
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    return Driver(argc, argv).Run();
}
