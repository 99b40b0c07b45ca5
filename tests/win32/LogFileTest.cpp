// The log file: where it goes, its UTF-16LE form, the fields it locks while open, its failures,
// and the signal offset it lets the sky view apply.
#include "ControlTestWindow.h"
#include "PaneTestSupport.h"

#include "base/Messages.h"
#include "control/LogFile.h"
#include "res/resource.h"
#include "base/ScopedGdi.h"
#include "tests/win32/DibPixels.h"
#include "tests/win32/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

std::wstring LogPath(const std::wstring& name) {
    return ProgramFolder() + L"\\" + name + L"_log.txt";
}

std::string Utf16Le(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

// "$" body "*hh" CR LF with the body's correct checksum.
std::wstring Sentence(const std::wstring& body) {
    unsigned sum = 0;
    for (const wchar_t c : body) {
        sum ^= static_cast<unsigned>(c);
    }
    wchar_t checksum[3];
    std::swprintf(checksum, 3, L"%02X", sum & 0xFF);
    return L"$" + body + L"*" + checksum + L"\r\n";
}

const std::string kByteOrderMark = "\xFF\xFE";

class LogFile : public ::testing::Test {
protected:
    // The template starts the "Mod:" field disabled; both as a user would find them to type in.
    void SetUp() override {
        window.Panel().EnableControl(IDC_LOG_NAME, true);
        window.Panel().EnableControl(IDC_SNR_OFFSET, true);
    }

    // The logs go beside the test program, where the end-to-end tests' stellwen.exe writes its
    // own; these names keep apart from those, and none is left behind.
    void TearDown() override {
        window.Send(UM_LOG_CLOSE);
        for (const std::wstring& name : names) {
            DeleteFileW(LogPath(name).c_str());
        }
    }

    void OpenLog(const wchar_t* name, const wchar_t* mod = L"") {
        names.emplace_back(name);
        window.SetText(IDC_LOG_NAME, name);
        window.SetText(IDC_SNR_OFFSET, mod);
        window.SetChecked(IDC_LOG, true);
        window.Click(IDC_LOG);
    }

    void CloseLog() {
        window.SetChecked(IDC_LOG, false);
        window.Click(IDC_LOG);
    }

    // No log, and the fields left as they were.
    void ExpectNoLog() {
        EXPECT_FALSE(window.Checked(IDC_LOG));
        EXPECT_EQ(LogFileHandle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(LogEnabled, 0);
        EXPECT_TRUE(window.Enabled(IDC_LOG_NAME));
        EXPECT_TRUE(window.Enabled(IDC_SNR_OFFSET));
    }

    ControlTestWindow window;
    std::vector<std::wstring> names;
};

TEST_F(LogFile, OpensBesideTheProgramWithItsByteOrderMarkAndLocksItsFields) {
    const std::wstring path = LogPath(L"unit_trip");
    DeleteFileW(path.c_str());

    OpenLog(L"unit_trip", L"-10");

    EXPECT_TRUE(window.Checked(IDC_LOG));
    EXPECT_NE(LogFileHandle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(LogEnabled, 1);
    EXPECT_EQ(SnrOffset, -10);
    EXPECT_FALSE(window.Enabled(IDC_LOG_NAME));
    EXPECT_FALSE(window.Enabled(IDC_SNR_OFFSET));
    EXPECT_EQ(FileBytes(path), kByteOrderMark);

    CloseLog();

    ExpectNoLog();
    EXPECT_EQ(FileBytes(path), kByteOrderMark);
    // A close with no log open leaves the fields as they are.
    window.Panel().EnableControl(IDC_LOG_NAME, false);
    window.Send(UM_LOG_CLOSE);
    EXPECT_FALSE(window.Enabled(IDC_LOG_NAME));
}

TEST_F(LogFile, AnEmptyNameGivesTheBareSuffix) {
    const std::wstring path = LogPath(L"");
    DeleteFileW(path.c_str());
    OpenLog(L"");
    EXPECT_EQ(FileBytes(path), kByteOrderMark);
}

TEST_F(LogFile, HoldsExactlyTheValidLinesAsUtf16) {
    const std::wstring path = LogPath(L"unit_lines");
    // 76 characters between '$' and '*' make an 80-character sentence.
    const std::wstring longLine = Sentence(L"GPTXT,01,01,02," + std::wstring(61, L'A'));
    ASSERT_EQ(longLine.size(), 82u);
    const std::wstring rmc =
        Sentence(L"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,");
    std::wstring badChecksum = rmc;
    badChecksum[8] = L'9';
    const std::wstring noChecksum = L"$GPGGA,123519,4807.038,N\r\n";

    OpenLog(L"unit_lines");
    window.Feed(longLine.c_str());
    EXPECT_EQ(FileBytes(path).size(), 2u + 164u);
    for (const std::wstring& line : {badChecksum, rmc, noChecksum, std::wstring(L"\r\n")}) {
        window.Feed(line.c_str());
    }
    CloseLog();
    window.Feed(rmc.c_str());

    EXPECT_EQ(FileBytes(path), kByteOrderMark + Utf16Le(longLine) + Utf16Le(rmc));
}

TEST_F(LogFile, OpeningAgainReplacesTheFile) {
    const std::wstring path = LogPath(L"unit_again");
    OpenLog(L"unit_again");
    window.Feed(Sentence(L"GPTXT,01,01,02,first").c_str());
    CloseLog();
    ASSERT_GT(FileBytes(path).size(), 2u);

    OpenLog(L"unit_again");
    EXPECT_EQ(FileBytes(path), kByteOrderMark);
}

TEST_F(LogFile, AnUnwritableNameUnchecksLogFileAndLogsNothing) {
    for (const wchar_t* name : {L"no such folder\\trip", L"bad|name", L"what?"}) {
        SnrOffset = 0;
        OpenLog(name, L"5");
        ExpectNoLog();
        // The offset is taken before the file is tried.
        EXPECT_EQ(SnrOffset, 5) << name;
    }
}

TEST_F(LogFile, APathLongerThanTheBufferOpensNothingRatherThanACutName) {
    const std::wstring name(254, L'q');
    OpenLog(name.c_str());
    ExpectNoLog();

    WIN32_FIND_DATAW found;
    const std::wstring pattern = ProgramFolder() + L"\\qqqq*";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a file was made from the cut path";
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
}

// The shown ratio with the log open and an offset must paint exactly as a received ratio of that
// shown value does with no log.
class SkyViewOffset : public LogFile {
protected:
    std::vector<COLORREF> PaintWithSatellite(int snr) {
        SkyView& sky = window.Sky();
        ClearSkyData(sky.data);
        sky.data.satellites[17] = {1, 1, snr, 80, 60};
        RECT client;
        GetClientRect(sky.hwnd, &client);
        const HDC windowDc = GetDC(sky.hwnd);
        const ScopedMemoryDc memory(CreateCompatibleDC(windowDc));
        const ScopedGdiObject<HBITMAP> canvas(
            CreateCompatibleBitmap(windowDc, client.right, client.bottom));
        ReleaseDC(sky.hwnd, windowDc);
        const ScopedSelection selection(memory.Get(), canvas.Get());
        sky.Paint(memory.Get(), client);
        return ReadDibPixels(memory.Get(), 0, 0, client.right, client.bottom);
    }
};

TEST_F(SkyViewOffset, AppliesOnlyWhileTheLogIsOpen) {
    const std::vector<COLORREF> received35 = PaintWithSatellite(35);
    const std::vector<COLORREF> received25 = PaintWithSatellite(25);
    const std::vector<COLORREF> received5 = PaintWithSatellite(5);
    ASSERT_NE(received35, received25);

    OpenLog(L"unit_offset", L"-10");
    ASSERT_EQ(LogEnabled, 1);
    EXPECT_EQ(PaintWithSatellite(35), received25);
    // Below the offset the received ratio is shown as it is.
    EXPECT_EQ(PaintWithSatellite(5), received5);

    CloseLog();
    EXPECT_EQ(PaintWithSatellite(35), received35);
}

} // namespace
