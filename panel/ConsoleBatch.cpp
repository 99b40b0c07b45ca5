#include "panel/ConsoleBatch.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kHookId = 1;

// Line breaks as the rich edit counts them: CR LF, CR CR LF, and a lone CR or LF each end a line.
// A break never spans two texts, since every text the program adds ends with its line feed.
int LineBreaks(const wchar_t* text) {
    int breaks = 0;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        switch (*c) {
        case L'\r':
            if (c[1] == L'\n') {
                ++c;
            } else if (c[1] == L'\r' && c[2] == L'\n') {
                c += 2;
            }
            ++breaks;
            break;
        case L'\n': ++breaks; break;
        default: break;
        }
    }
    return breaks;
}

} // namespace

ConsoleBatch::~ConsoleBatch() {
    Detach();
}

void ConsoleBatch::Attach(HWND renewed) {
    if (renewed != console) {
        Detach();
        console = renewed;
        SetWindowSubclass(console, ConsoleProc, kHookId, reinterpret_cast<DWORD_PTR>(this));
    }
    Discard();
    lines = static_cast<int>(SendMessageW(console, EM_GETLINECOUNT, 0, 0));
}

void ConsoleBatch::Detach() {
    if (console && IsWindow(console)) {
        RemoveWindowSubclass(console, ConsoleProc, kHookId);
    }
    console = nullptr;
}

void ConsoleBatch::Add(const wchar_t* text) {
    waiting += text;
    lines += LineBreaks(text);
}

void ConsoleBatch::Write() {
    if (waiting.empty()) {
        return;
    }
    writing = true;
    SendMessageW(console, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessageW(console, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(waiting.c_str()));
    writing = false;
    waiting.clear();
}

LRESULT CALLBACK ConsoleBatch::ConsoleProc(HWND console, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR batch) {
    auto& self = *reinterpret_cast<ConsoleBatch*>(batch);
    if (!self.writing && message != WM_NCDESTROY) {
        self.Write();
    }
    return DefSubclassProc(console, message, wParam, lParam);
}
