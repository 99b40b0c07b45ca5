// Binding of windows and dialogs to their objects.
#include "base/WindowObject.h"
#include "res/resource.h"
#include "tests/win32/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Records what reaches HandleMessage and whether the object was bound by then.
class RecordingObject final : public WindowObject {
public:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) noexcept override {
        seen.push_back(message);
        if (message == WM_CREATE || message == WM_INITDIALOG) {
            boundAtStart = hwnd == window;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    bool Saw(UINT message) const {
        return std::find(seen.begin(), seen.end(), message) != seen.end();
    }

    std::vector<UINT> seen;
    bool boundAtStart = false;
};

constexpr const wchar_t* kTestClass = L"StellwenWindowObjectTest";

void RegisterTestClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ObjectWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kTestClass;
    RegisterClassExW(&windowClass);
}

HWND CreateTestWindow(WindowObject* object) {
    RegisterTestClass();
    return CreateWindowExW(0, kTestClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                           nullptr, GetModuleHandleW(nullptr), object);
}

TEST(ObjectWindowProc, BindsAtCreateUnbindsAtTheLastMessageAndLeavesEarlierOnesToTheDefault) {
    RecordingObject object;
    const HWND window = CreateTestWindow(&object);
    ASSERT_NE(window, nullptr);

    EXPECT_TRUE(object.boundAtStart);
    EXPECT_EQ(object.hwnd, window);
    ASSERT_FALSE(object.seen.empty());
    EXPECT_EQ(object.seen.front(), static_cast<UINT>(WM_CREATE));
    EXPECT_FALSE(object.Saw(WM_NCCREATE));

    SendMessageW(window, WM_USER + 7, 0, 0);
    EXPECT_EQ(object.seen.back(), static_cast<UINT>(WM_USER + 7));
    DestroyWindow(window);
    DrainMessages();
    EXPECT_EQ(object.seen.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(object.hwnd, nullptr) << "no handle kept to a window that is gone";
}

TEST(ObjectWindowProc, WindowWithoutObjectGetsDefaultProcessing) {
    const HWND window = CreateTestWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, WM_USER + 7, 0, 0), 0);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"plain"));
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    EXPECT_STREQ(text, L"plain");
    DestroyWindow(window);
}

class ObjectDialogProcTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 600, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent);
        DrainMessages();
    }

    HWND CreateDialogFor(WindowObject* object) {
        return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(GetParam()), parent,
                                  ObjectDialogProc, reinterpret_cast<LPARAM>(object));
    }

    HWND parent = nullptr;
};

TEST_P(ObjectDialogProcTest, BindsAtInitDialogUnbindsAtTheLastAndNeverPassesOnSetFont) {
    RecordingObject object;
    const HWND dialog = CreateDialogFor(&object);
    ASSERT_NE(dialog, nullptr);

    EXPECT_TRUE(object.boundAtStart);
    EXPECT_EQ(object.hwnd, dialog);
    ASSERT_FALSE(object.seen.empty());
    EXPECT_EQ(object.seen.front(), static_cast<UINT>(WM_INITDIALOG));

    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(SendMessageW(dialog, WM_SETFONT, font, TRUE), 0);
    EXPECT_FALSE(object.Saw(WM_SETFONT));
    DestroyWindow(dialog);
    EXPECT_TRUE(object.Saw(WM_NCDESTROY));
    EXPECT_EQ(object.hwnd, nullptr) << "no handle kept to a dialog that is gone";
}

// Counts how often the dialog manager calls the dialog procedure for one message.
int dialogProcCalls = 0;

INT_PTR CALLBACK CountingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ++dialogProcCalls;
    return ObjectDialogProc(dialog, message, wParam, lParam);
}

// Without an object the default goes through DefDlgProcW, which calls the dialog procedure
// again; that second call must end the chain (Wine would cut an endless one off by itself only
// at its recursion limit).
TEST_P(ObjectDialogProcTest, UnboundDialogGetsItsDefaultWithoutRecursing) {
    const HWND dialog = CreateDialogFor(nullptr);
    ASSERT_NE(dialog, nullptr);
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(CountingDialogProc));

    dialogProcCalls = 0;
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 7, 0, 0), 0);
    EXPECT_EQ(dialogProcCalls, 2);

    dialogProcCalls = 0;
    SendMessageW(dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"unbound"));
    EXPECT_EQ(dialogProcCalls, 2);
    wchar_t text[16] = {};
    GetWindowTextW(dialog, text, 16);
    EXPECT_STREQ(text, L"unbound");

    EXPECT_EQ(SendMessageW(dialog, WM_SETFONT, 0, FALSE), 0);
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, ObjectDialogProcTest,
                         ::testing::Values(IDD_ABOUT, IDD_CONTROL_PANEL, IDD_SKY_VIEW));

} // namespace
