/*
 * Gives the e2e driver a view of the running program. Find locates the main window by class name
 * and stores the window handles and process id that every other member uses, so it must succeed
 * first. Texts and the console's last line length are read through messages with timeouts or plain
 * numbers. Pixels are copied from the screen rather than from the window. Thread counts come from
 * a toolhelp snapshot, and handle counts come from GetProcessHandleCount or, when that gives 0,
 * from the system-wide handle table.
 */
#include "tests/e2e/Target.h"

#include "res/AppTitle.h"
#include "res/resource.h"
#include "tests/win32/DibPixels.h"

#include <tlhelp32.h>

#include <cwchar>
#include <vector>

namespace {

struct ChildSearch {
    HWND parent;
    HWND panel;
    HWND sky;
};

// EnumChildWindows visits every descendant, so the GetParent test keeps only direct children. A
// child containing an IDC_START control becomes the panel, and each other direct child overwrites
// sky, so the last one enumerated wins.
BOOL CALLBACK SortChild(HWND child, LPARAM parameter) {
    auto& search = *reinterpret_cast<ChildSearch*>(parameter);
    if (GetParent(child) == search.parent) {
        (GetDlgItem(child, IDC_START) ? search.panel : search.sky) = child;
    }
    return TRUE;
}

// Only the first 8 characters are compared, ignoring case, so any class name starting with
// RICHEDIT matches. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindRichEdit(HWND child, LPARAM parameter) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (_wcsnicmp(name, L"RICHEDIT", 8) == 0) {
        *reinterpret_cast<HWND*>(parameter) = child;
        return FALSE;
    }
    return TRUE;
}

// Treats both null and INVALID_HANDLE_VALUE as "no handle", because OpenProcess and
// CreateToolhelp32Snapshot each signal failure with one of them. Copying is deleted so the handle
// is closed only once.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle(handle) {}
    ~OwnedHandle() {
        if (handle && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE Get() const { return handle; }
    bool Valid() const { return handle && handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

// SYSTEM_HANDLE_INFORMATION (class 16) of NtQuerySystemInformation.
struct SystemHandleEntry {
    // The only field read, compared against the process id for each entry.
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    void* object;
    ACCESS_MASK access;
};
struct SystemHandleTable {
    ULONG count;
    SystemHandleEntry entries[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
// Caps the buffer's growth at 64 MiB.
constexpr size_t kMaxTableBytes = size_t{64} << 20;

// Starts with a 1 MiB buffer and doubles it while the query reports a length mismatch. The queries
// use 1, 2, 4 … 64 MiB, so there are at most seven. Returns -1 if the last status is still nonzero
// or the function cannot be found.
long CountHandlesInSystemTable(DWORD processId) {
    using QueryFunction = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) {
        return -1;
    }
    std::vector<BYTE> table(size_t{1} << 20);
    LONG status;
    ULONG needed = 0;
    while ((status = query(kSystemHandleInformation, table.data(), static_cast<ULONG>(table.size()),
                           &needed)) == kInfoLengthMismatch &&
           table.size() < kMaxTableBytes) {
        table.resize(table.size() * 2);
    }
    if (status != 0) {
        return -1;
    }
    const auto& handles = *reinterpret_cast<const SystemHandleTable*>(table.data());
    long count = 0;
    // Adds 1 for each entry whose owner is the process; the comparison's bool converts to 0 or 1.
    for (ULONG i = 0; i < handles.count; ++i) {
        count += handles.entries[i].ownerProcessId == processId;
    }
    return count;
}

} // namespace

bool Target::Find() {
    mainWindow = FindWindowW(kAppTitle, nullptr);
    if (!mainWindow) {
        return false;
    }
    // The process id is stored even when Find later returns false.
    GetWindowThreadProcessId(mainWindow, &processId);
    ChildSearch search{mainWindow, nullptr, nullptr};
    EnumChildWindows(mainWindow, SortChild, reinterpret_cast<LPARAM>(&search));
    panel = search.panel;
    sky = search.sky;
    // Find succeeds only when the panel, the sky and a console inside the panel are all present.
    return panel && sky && Console();
}

HWND Target::Console() const {
    HWND console = nullptr;
    if (panel) {
        EnumChildWindows(panel, FindRichEdit, reinterpret_cast<LPARAM>(&console));
    }
    return console;
}

std::wstring Target::Text(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return {};
    }
    // One extra element leaves room for the terminator. The string is built from the count
    // actually copied, so a failed second call yields an empty string.
    std::vector<wchar_t> text(length + 1);
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    return std::wstring(text.data(), copied);
}

LRESULT Target::LastLineLength(HWND console) {
    // The console's text ends with a line feed, so its last line is empty.
    const LRESULT lines = SendMessageW(console, EM_GETLINECOUNT, 0, 0);
    if (lines < 2) {
        return -1;
    }
    // For the text "a\nbc\n" there are 3 lines. Index 1 is "bc", which starts at character 2, so
    // the method returns 2.
    const LRESULT start = SendMessageW(console, EM_LINEINDEX, lines - 2, 0);
    return start < 0 ? -1 : SendMessageW(console, EM_LINELENGTH, start, 0);
}

std::vector<COLORREF> Target::ScreenPixels(HWND window) {
    RECT windowArea{};
    GetWindowRect(window, &windowArea);
    // Only what is on the screen can be read back (the sky pane reaches below a small screen).
    const RECT screenArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT area{};
    // When the window is entirely off the screen, IntersectRect leaves the area empty, and the
    // size check below returns no pixels.
    IntersectRect(&area, &windowArea, &screenArea);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Another process's window cannot be read through its own device context under Wine, so
    // the pixels come from the screen.
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> pixels = ReadDibPixels(screen, area.left, area.top, width, height);
    ReleaseDC(nullptr, screen);
    return pixels;
}

long Target::CountPixels(HWND window, COLORREF color) {
    long count = 0;
    for (const COLORREF pixel : ScreenPixels(window)) {
        // Counts only exact matches; a neighbouring shade is not counted.
        count += pixel == color;
    }
    return count;
}

size_t Target::PictureHash(HWND window) {
    // Folds in each pixel with an xor and a multiply, so both the values and their order affect
    // the result. With no pixels the hash stays at its starting constant.
    size_t hash = 14695981039346656037ull;
    for (const COLORREF pixel : ScreenPixels(window)) {
        hash = (hash ^ pixel) * 1099511628211ull;
    }
    return hash;
}

long Target::ThreadCount() const {
    // The snapshot holds every thread in the system, because the process argument is ignored for
    // threads, so threads are filtered by owner below.
    const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot.Valid()) {
        return -1;
    }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    long count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
         more = Thread32Next(snapshot.Get(), &entry)) {
        count += entry.th32OwnerProcessID == processId;
    }
    return count;
}

long Target::HandleCount() const {
    // Returns -1 when the process cannot be opened or the count cannot be read.
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    DWORD count = 0;
    if (!process.Valid() || !GetProcessHandleCount(process.Get(), &count)) {
        return -1;
    }
    // Wine answers 0 for any process but the caller's own; the system's handle table knows.
    return count > 0 ? static_cast<long>(count) : CountHandlesInSystemTable(processId);
}

bool Target::Answers(DWORD timeoutMs) const {
    DWORD_PTR result = 0;
    // WM_NULL does nothing. The call is nonzero only if the window processes it within the
    // timeout, and SMTO_ABORTIFHUNG returns early when the window is hung.
    return SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) !=
           0;
}

bool Target::CloseAndWait(DWORD timeoutMs) const {
    // The process is opened before WM_CLOSE is posted, so a handle exists to wait on even if the
    // process ends at once. Opening it afterwards could fail on an ended process and report false.
    const OwnedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    return process.Valid() && WaitForSingleObject(process.Get(), timeoutMs) == WAIT_OBJECT_0;
}
