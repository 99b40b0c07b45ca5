// The real program as its own process: it starts, shows its window and ends with exit code 0.
#include "res/AppTitle.h"
#include "tests/win32/MessagePump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"stellwen.exe";
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->processId && std::wstring(className) == kAppTitle) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process))
            << "cannot start " << std::string(commandLine.begin(), commandLine.end());
        WaitForInputIdle(process.hProcess, 20000);
        ASSERT_TRUE(PumpUntil(
            [&] {
                WindowSearch search{process.dwProcessId, nullptr};
                EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
                mainWindow = search.found;
                return mainWindow != nullptr;
            },
            20000));
    }

    void TearDown() override {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process.hProcess, 99);
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        SetControlKey(false);
    }

    DWORD ExitCode() {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
        DWORD code = 12345;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    PROCESS_INFORMATION process{};
    HWND mainWindow = nullptr;
};

TEST_F(ProgramProcess, EndsWithZeroThroughTheCloseBox) {
    PostMessageW(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ExitCode(), 0u);
}

TEST_F(ProgramProcess, EndsWithZeroOnCtrlQ) {
    // Sharing the program's input state lets this thread hold Ctrl down for its loop.
    const DWORD programThread = GetWindowThreadProcessId(mainWindow, nullptr);
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), programThread, TRUE));
    SetControlKey(true);
    PostMessageW(mainWindow, WM_KEYDOWN, 'Q', 1);
    const DWORD code = ExitCode();
    AttachThreadInput(GetCurrentThreadId(), programThread, FALSE);
    EXPECT_EQ(code, 0u);
}

} // namespace
