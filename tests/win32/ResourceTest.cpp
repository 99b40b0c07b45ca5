// The resources as the running program sees them: templates, pictures, strings, accelerators,
// and the version information that Windows shows in the file's properties.
#include "res/resource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

// A dialog template (DLGTEMPLATE, not the extended form) as the resource holds it.
struct TemplateItem {
    DWORD style;
    RECT units; // left, top, width, height in dialog units
    WORD id;
    WORD classAtom; // 0x80 button, 0x81 edit, 0x82 static, 0x85 combo box
    std::wstring text;
};

struct DialogTemplate {
    DWORD style;
    RECT units;
    std::wstring caption;
    WORD pointSize;
    std::wstring font;
    std::vector<TemplateItem> items;
};

class TemplateReader {
public:
    explicit TemplateReader(const BYTE* data) : base(data), at(data) {}

    WORD Word() {
        WORD value;
        std::memcpy(&value, at, sizeof(value));
        at += sizeof(value);
        return value;
    }
    DWORD Dword() {
        const DWORD low = Word();
        return low | (static_cast<DWORD>(Word()) << 16);
    }
    RECT Units() {
        RECT rect;
        rect.left = static_cast<short>(Word());
        rect.top = static_cast<short>(Word());
        rect.right = static_cast<short>(Word());
        rect.bottom = static_cast<short>(Word());
        return rect;
    }
    // A string, or 0xFFFF and an ordinal (returned through ordinal).
    std::wstring Text(WORD* ordinal = nullptr) {
        std::wstring text;
        WORD unit = Word();
        if (unit == 0xFFFF) {
            const WORD value = Word();
            if (ordinal) {
                *ordinal = value;
            }
            return text;
        }
        for (; unit != 0; unit = Word()) {
            text += static_cast<wchar_t>(unit);
        }
        return text;
    }
    void AlignToDword() {
        while ((at - base) % 4 != 0) {
            ++at;
        }
    }

private:
    const BYTE* base;
    const BYTE* at;
};

DialogTemplate LoadDialogTemplate(int id) {
    DialogTemplate dialog{};
    const HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(id), RT_DIALOG);
    if (!found) {
        ADD_FAILURE() << "no dialog " << id;
        return dialog;
    }
    TemplateReader reader(static_cast<const BYTE*>(LockResource(LoadResource(Module(), found))));
    dialog.style = reader.Dword();
    reader.Dword(); // extended style
    const WORD count = reader.Word();
    dialog.units = reader.Units();
    EXPECT_TRUE(reader.Text().empty()) << "menu";
    EXPECT_TRUE(reader.Text().empty()) << "class";
    dialog.caption = reader.Text();
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.Word();
        dialog.font = reader.Text();
    }
    for (WORD i = 0; i < count; ++i) {
        reader.AlignToDword();
        TemplateItem item{};
        item.style = reader.Dword();
        reader.Dword();
        item.units = reader.Units();
        item.id = reader.Word();
        reader.Text(&item.classAtom);
        item.text = reader.Text();
        const WORD extra = reader.Word();
        for (WORD skip = 0; skip < extra; skip += 2) {
            reader.Word();
        }
        dialog.items.push_back(item);
    }
    return dialog;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

enum State { kShown = 0, kHidden = 1, kDisabled = 2 };

constexpr WORD kNoId = 0xFFFF;
constexpr WORD kButton = 0x80;
constexpr WORD kEditClass = 0x81;
constexpr WORD kStatic = 0x82;
constexpr WORD kComboBox = 0x85;

constexpr DWORD kCombo = CBS_DROPDOWN | WS_VSCROLL;
constexpr DWORD kSortedCombo = kCombo | CBS_SORT;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER;
constexpr DWORD kReadOnly = kEdit | ES_READONLY;
constexpr DWORD kChildStyles = WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP;

struct ExpectedControl {
    WORD id;
    WORD classAtom;
    DWORD kindStyle; // every style bit but the child, visibility, enabling and tab bits
    const wchar_t* text;
    RECT units;
    int state;
};

// Template order, which is the tab order.
const ExpectedControl kPanelControls[] = {
    {IDC_PORT, kComboBox, kCombo, L"", {89, 1, 57, 12}, kShown},
    {IDC_BAUD, kComboBox, kCombo, L"", {49, 16, 57, 13}, kShown},
    {kNoId, kStatic, SS_LEFT, L"COM Port :", {8, 1, 38, 9}, kShown},
    {kNoId, kStatic, SS_LEFT, L"Baud Rate :", {7, 16, 40, 10}, kShown},
    {IDC_SCAN, kButton, BS_PUSHBUTTON, L"Scan Com Port", {9, 142, 54, 13}, kHidden},
    {IDC_COLD_START, kButton, BS_PUSHBUTTON, L"Cold Start", {77, 32, 55, 13}, kDisabled},
    {IDC_START, kButton, BS_PUSHBUTTON, L"Start GPS", {10, 32, 59, 13}, kShown},
    {IDC_VTG, kButton, BS_AUTOCHECKBOX, L"VTG", {205, 112, 60, 10}, kHidden | kDisabled},
    {IDC_POWER_SAVE,
     kButton,
     BS_AUTOCHECKBOX,
     L"Power Save",
     {83, 112, 55, 10},
     kHidden | kDisabled},
    {IDC_WAAS, kButton, BS_AUTOCHECKBOX, L"WAAS/EGNOS", {140, 112, 62, 10}, kHidden | kDisabled},
    {IDC_GET_VERSION, kButton, BS_PUSHBUTTON, L"Get Version", {139, 32, 59, 13}, kDisabled},
    {kNoId, kStatic, SS_LEFT, L"Core Version:", {138, 66, 44, 12}, kHidden},
    {IDC_CORE_VERSION, kEditClass, kReadOnly, L"", {186, 66, 90, 14}, kHidden},
    {kNoId, kStatic, SS_LEFT, L"FW Version:", {134, 15, 44, 11}, kShown},
    {IDC_FW_VERSION, kEditClass, kReadOnly, L"", {180, 15, 89, 13}, kShown},
    {IDC_INTERVAL, kEditClass, kEdit, L"", {161, 79, 25, 13}, kHidden},
    {IDC_FILTER_FIELD, kComboBox, kSortedCombo, L"", {199, 126, 26, 12}, kHidden | kDisabled},
    {IDC_FILTER_OP, kComboBox, kSortedCombo, L"", {151, 134, 26, 12}, kHidden | kDisabled},
    {IDC_SET_FILTER, kButton, BS_PUSHBUTTON, L"Set Filte", {95, 123, 30, 12}, kHidden | kDisabled},
    {IDC_LOG, kButton, BS_AUTOCHECKBOX, L"Log File", {181, 104, 36, 10}, kHidden},
    {IDC_LOG_NAME, kEditClass, kEdit, L"", {217, 102, 47, 13}, kHidden},
    {kNoId, kStatic, SS_LEFT, L"P Version:", {21, 104, 44, 11}, kHidden},
    {IDC_P_VERSION, kEditClass, kReadOnly, L"", {67, 103, 56, 13}, kHidden},
    {kNoId, kStatic, SS_LEFT, L"Time:", {89, 86, 21, 14}, kHidden | kDisabled},
    {kNoId, kStatic, SS_LEFT, L"File:", {103, 154, 21, 14}, kHidden | kDisabled},
    {IDC_SNR_OFFSET, kEditClass, kEdit, L"", {217, 154, 47, 13}, kHidden | kDisabled},
    {kNoId, kStatic, SS_LEFT, L"Mod:", {190, 153, 21, 14}, kHidden | kDisabled},
    {IDC_SEND, kButton, BS_PUSHBUTTON, L"Send", {7, 104, 55, 13}, kHidden | kDisabled},
    {IDC_CUSTOM, kEditClass, kEdit, L"", {67, 103, 108, 13}, kHidden | kDisabled},
    {IDC_AUTO, kButton, BS_AUTOCHECKBOX, L"Auto", {135, 80, 25, 10}, kHidden},
    {IDC_FACTORY_RESET,
     kButton,
     BS_PUSHBUTTON,
     L"Factory Reset",
     {7, 74, 55, 13},
     kHidden | kDisabled},
    {IDC_GPS_ONLY, kButton, BS_PUSHBUTTON, L"GPS Only", {86, 78, 59, 13}, kHidden | kDisabled},
};

void ExpectSystemFont(const DialogTemplate& dialog) {
    EXPECT_TRUE(dialog.style & DS_SETFONT);
    EXPECT_EQ(dialog.pointSize, 10);
    EXPECT_EQ(dialog.font, L"System");
}

TEST(DialogTemplate, ControlPanelHoldsEveryControlInTabOrder) {
    const DialogTemplate dialog = LoadDialogTemplate(IDD_CONTROL_PANEL);
    EXPECT_EQ(dialog.style & ~DS_SETFONT, static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(SameRect(dialog.units, {0, 0, 279, 180}));
    ExpectSystemFont(dialog);
    ASSERT_EQ(dialog.items.size(), std::size(kPanelControls));

    for (size_t i = 0; i < dialog.items.size(); ++i) {
        const ExpectedControl& expected = kPanelControls[i];
        const TemplateItem& item = dialog.items[i];
        SCOPED_TRACE(testing::Message() << "control #" << i + 1 << " id " << expected.id);
        EXPECT_EQ(item.id, expected.id);
        EXPECT_EQ(item.classAtom, expected.classAtom);
        EXPECT_EQ(item.text, expected.text);
        EXPECT_TRUE(SameRect(item.units, expected.units));
        EXPECT_EQ(item.style & ~kChildStyles, expected.kindStyle);
        EXPECT_TRUE(item.style & WS_CHILD);
        const bool tabStop = expected.classAtom != kStatic && expected.id != IDC_SCAN;
        EXPECT_EQ((item.style & WS_TABSTOP) != 0, tabStop);
        EXPECT_EQ((item.style & WS_VISIBLE) == 0, (expected.state & kHidden) != 0);
        EXPECT_EQ((item.style & WS_DISABLED) != 0, (expected.state & kDisabled) != 0);
    }
}

TEST(DialogTemplate, SkyViewIsAnEmptyHiddenChild) {
    const DialogTemplate dialog = LoadDialogTemplate(IDD_SKY_VIEW);
    EXPECT_EQ(dialog.style & ~DS_SETFONT, static_cast<DWORD>(WS_CHILD));
    EXPECT_TRUE(SameRect(dialog.units, {0, 0, 253, 169}));
    ExpectSystemFont(dialog);
    EXPECT_TRUE(dialog.items.empty());
}

TEST(DialogTemplate, AboutBoxIsAModalFrameWithThreeStatics) {
    const DialogTemplate dialog = LoadDialogTemplate(IDD_ABOUT);
    EXPECT_EQ(dialog.style & ~DS_SETFONT,
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    EXPECT_TRUE(SameRect(dialog.units, {0, 0, 242, 124}));
    EXPECT_EQ(dialog.caption, L"Dialog");
    ExpectSystemFont(dialog);

    const RECT units[] = {{24, 18, 153, 8}, {24, 40, 8, 8}, {24, 59, 8, 8}};
    ASSERT_EQ(dialog.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TemplateItem& item = dialog.items[i];
        EXPECT_EQ(item.id, kNoId);
        EXPECT_EQ(item.classAtom, kStatic);
        EXPECT_EQ(item.style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
        EXPECT_TRUE(item.style & WS_VISIBLE);
        EXPECT_TRUE(SameRect(item.units, units[i]));
    }
    EXPECT_EQ(dialog.items[0].text.rfind(L"Stellwen for MTK Version ", 0), 0u);
    EXPECT_EQ(dialog.items[1].text, L" ");
    EXPECT_EQ(dialog.items[2].text, L"");
}

// Reads the sky picture as a 16-colour DIB section and checks the drawing the plot relies on.
TEST(SkyBitmap, IsA16ColourDomeWithCrossAndRingsOnABlackField) {
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(Module(), MAKEINTRESOURCEW(IDB_SKY), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, 155);
    EXPECT_EQ(section.dsBm.bmHeight, 155);
    EXPECT_EQ(section.dsBmih.biBitCount, 4);

    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    auto isWhite = [&](int x, int y) { return GetPixel(dc, x, y) == RGB(255, 255, 255); };
    for (int i = 0; i < 155; i += 11) {
        EXPECT_TRUE(isWhite(i, 77)) << i;
        EXPECT_TRUE(isWhite(77, i)) << i;
    }
    // Points on each ring away from the cross.
    EXPECT_TRUE(isWhite(77 + 10, 77 + 24));
    EXPECT_TRUE(isWhite(77 - 12, 77 + 42));
    EXPECT_TRUE(isWhite(77 + 10, 77 - 62));

    int black = 0;
    int sea = 0;
    int land = 0;
    for (int y = 0; y < 155; ++y) {
        for (int x = 0; x < 155; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            const double d = std::hypot(x - 77, y - 77);
            black += d > 70 && c == RGB(0, 0, 0);
            sea += d < 60 && GetBValue(c) > 200 && GetRValue(c) < GetBValue(c);
            land += d < 60 && GetGValue(c) > GetBValue(c) && GetGValue(c) > GetRValue(c);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_GT(black, 4000); // the field outside the earth, a few stars aside
    EXPECT_GT(sea, 3000);
    EXPECT_GT(land, 1000);
}

TEST(AppIcon, HoldsA32And16PixelImageOf256Colours) {
    const HRSRC found = FindResourceW(Module(), MAKEINTRESOURCEW(IDI_STELLWEN), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(Module(), found)));
    ASSERT_NE(group, nullptr);
    // GRPICONDIR: reserved, type, count; then 14-byte entries.
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    ASSERT_EQ(count, 2);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = group + 6 + 14 * i;
        const WORD bitCount = *reinterpret_cast<const WORD*>(entry + 6);
        EXPECT_EQ(bitCount, 8);
        sizes.emplace_back(entry[0], entry[1]);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{32, 32}, {16, 16}}));
    for (int size : {32, 16}) {
        const HICON icon = static_cast<HICON>(
            LoadImageW(Module(), MAKEINTRESOURCEW(IDI_STELLWEN), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        DestroyIcon(icon);
    }
}

TEST(StringTable, HoldsTheTitleAndTheTwoUnusedNames) {
    const std::pair<int, const wchar_t*> strings[] = {
        {IDS_APP_TITLE, L"Stellwen for MTK"}, {IDS_SETUP, L"Setup"}, {IDS_SHORT_NAME, L"Stellwen"}};
    for (const auto& [id, text] : strings) {
        wchar_t loaded[64] = {};
        LoadStringW(Module(), id, loaded, 64);
        EXPECT_STREQ(loaded, text);
    }
}

TEST(Accelerators, CtrlAIsAboutCtrlRIsReceiverCtrlNIsAnalysisCtrlMIsCompareAndCtrlQIsExit) {
    const HACCEL table = LoadAcceleratorsW(Module(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    ACCEL entries[6];
    ASSERT_EQ(CopyAcceleratorTableW(table, entries, 6), 5);
    const std::pair<WORD, WORD> expected[] = {{'A', IDM_ABOUT},
                                              {'R', IDM_RECEIVER},
                                              {'N', IDM_ANALYSIS},
                                              {'M', IDM_COMPARE},
                                              {'Q', IDM_EXIT}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].fVirt, FVIRTKEY | FCONTROL | FNOINVERT);
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].cmd, expected[i].second);
    }
}

// Read from the file the way the file's properties read it; the test program links the same
// resource object as stellwen.exe.
TEST(VersionInfo, NamesTheProductAtVersion100) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, 2 * sizeof(WORD));
    wchar_t language[16];
    swprintf(language, 16, L"%04x%04x", translation[0], translation[1]);

    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"FileDescription", L"Stellwen for MTK: GPS receiver monitor"},
        {L"FileVersion", L"1.0.0"},
        {L"ProductName", L"Stellwen for MTK"},
        {L"ProductVersion", L"1.0.0"},
        {L"OriginalFilename", L"stellwen.exe"}};
    for (const auto& [name, expected] : strings) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\") + language + L"\\" + name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << key;
        EXPECT_STREQ(value, expected);
    }
}

} // namespace
