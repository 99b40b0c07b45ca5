// The Receiver window's aiding on a hidden main window with a recording port: time and position
// sentences in both dialects, the last fix as the position, and an EPO upload answered packet by
// packet as a module would, with a spoilt acknowledgement, a cancel, an unplug and refused files.
#include "ControlTestWindow.h"
#include "FileDialogAnswer.h"
#include "MessagePump.h"

#include "control/rules/BinaryPacket.h"
#include "control/rules/EpoUpload.h"
#include "res/resource.h"
#include "serial/PortSession.h"
#include "tests/native/EpoFixture.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kFixRmc =
    L"$GPRMC,120004.000,A,4807.038,N,01131.000,E,0.0,0.0,121226,,,A*6F\r\n";

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

int64_t PcUtc() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const int64_t ticks =
        static_cast<int64_t>(static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime);
    return (ticks - 116444736000000000) / 10000000;
}

// The GPS hour of the six-hour set that holds the PC's time now.
uint32_t CurrentSetHour() {
    const uint32_t hour = static_cast<uint32_t>((PcUtc() + 18 - 315964800) / 3600);
    return hour - hour % 6;
}

std::wstring WriteTempFile(const wchar_t* name, const std::string& bytes) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

HWND FindReceiver(HWND main) {
    std::pair<HWND, HWND> search(main, nullptr);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* result = reinterpret_cast<std::pair<HWND, HWND>*>(data);
            if (GetWindow(window, GW_OWNER) == result->first && WindowText(window) == L"Receiver") {
                result->second = window;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

class ReceiverAidingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SendMessageW(window.Main(), WM_COMMAND, MAKEWPARAM(IDM_RECEIVER, 0), 0);
        receiver = FindReceiver(window.Main());
        ASSERT_NE(receiver, nullptr);
    }
    void Click(int id) const {
        SendMessageW(receiver, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(receiver, id)));
        DrainMessages();
    }
    std::wstring Status() const { return WindowText(GetDlgItem(receiver, IDC_RECEIVER_STATUS)); }
    std::wstring Field(int id) const { return WindowText(GetDlgItem(receiver, id)); }
    std::vector<std::wstring> Log() const {
        return ListBoxEntries(GetDlgItem(receiver, IDC_COMMAND_LOG));
    }
    // Loads the file and lets the module answer the first three packets.
    template <typename Module> void StartUpload(const std::wstring& path, Module& module) {
        AnswerNextFileDialog(path);
        Click(IDC_LOAD_EPO);
        PumpUntil([&] {
            module.Answer([this](const std::string& b) { Hear(b); }, {});
            return module.packetsSeen >= 3;
        });
    }
    // Bytes reach the upload as the port reader hands them on.
    void Hear(const std::string& bytes) {
        window.Port().tap->Received(bytes.data(), bytes.size(), 0);
    }

    ControlTestWindow window;
    HWND receiver = nullptr;
};

// Plays the module's side of an upload on what the port collects: acknowledges each new packet
// (spoiling the acknowledgements numbered in `spoil`, counted from 1), and answers $PMTK607.
class ModuleSide {
public:
    explicit ModuleSide(RecordingPort& port) : port(port) {}

    // Answers what has come since the last call; true once the upload has asked $PMTK607.
    template <typename Hear> bool Answer(Hear hear, const std::vector<int>& spoil) {
        const std::string all = port.Received();
        const std::string fresh = all.substr(seen);
        seen = all.size();
        std::string text;
        std::vector<ReceivedPacket> packets;
        splitter.Feed(fresh.data(), fresh.size(), text, packets);
        for (const ReceivedPacket& packet : packets) {
            if (packet.command != kBinaryEpoData) {
                continue;
            }
            std::string payload = packet.payload.substr(0, 2) + '\x01';
            std::string ack = BinaryPacket(kBinaryAck, payload);
            ++acks;
            for (const int n : spoil) {
                if (n == acks) {
                    ack[ack.size() - 3] ^= 0x11;
                }
            }
            hear("$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n" + ack);
            ++packetsSeen;
        }
        if (text.find("$PMTK607*33\r\n") != std::string::npos) {
            hear(std::string("$PMTK707,4,2449,0,2449,64800,2449,0,2449,64800*2A\r\n"));
            return true;
        }
        return false;
    }
    int packetsSeen = 0;

private:
    RecordingPort& port;
    PacketSplitter splitter;
    size_t seen = 0;
    int acks = 0;
};

TEST_F(ReceiverAidingTest, TimeAndPositionGoOutInTheModulesDialectWithThePcsUtcTime) {
    RecordingPort port(window.Port());
    Click(IDC_AID_TIME);
    std::smatch time;
    std::string written = port.Received();
    ASSERT_TRUE(std::regex_match(
        written, time,
        std::regex(R"(\$PMTK740,(\d{4}),(\d\d),(\d\d),(\d\d),(\d\d),(\d\d)\*[0-9A-F]{2}\r\n)")))
        << written;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    const int sentSeconds =
        std::stoi(time[4]) * 3600 + std::stoi(time[5]) * 60 + std::stoi(time[6]);
    const int nowSeconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
    EXPECT_LE((nowSeconds - sentSeconds + 86400) % 86400, 2) << written;
    window.Feed(L"$PMTK001,740,3*33\r\n");
    EXPECT_NE(Log().back().find(L"PMTK740"), std::wstring::npos);
    EXPECT_NE(Log().back().find(L"->  succeeded"), std::wstring::npos) << Narrow(Log().back());

    SetDlgItemTextW(receiver, IDC_AID_POSITION_TEXT, L"-33.8688, 151.2093, 58");
    Click(IDC_AID_POSITION);
    written = port.Received().substr(written.size());
    EXPECT_TRUE(std::regex_match(
        written,
        std::regex(
            R"(\$PMTK741,-33\.868800,151\.209300,58\.0,\d{4},\d\d,\d\d,\d\d,\d\d,\d\d\*[0-9A-F]{2}\r\n)")))
        << written;

    // Empty: the last fix seen, shown in the field.
    window.Feed(kFixRmc);
    SetDlgItemTextW(receiver, IDC_AID_POSITION_TEXT, L"");
    Click(IDC_AID_POSITION);
    EXPECT_EQ(Field(IDC_AID_POSITION_TEXT), L"48.117300, 11.516667, 0.0");
    EXPECT_NE(port.Received().find("$PMTK741,48.117300,11.516667,0.0,"), std::string::npos);

    // An Airoha module: time first, then the position with its accuracy.
    window.Feed(L"$PAIR001,004,0*3F\r\n");
    const size_t before = port.Received().size();
    Click(IDC_AID_POSITION);
    written = port.Received().substr(before);
    EXPECT_TRUE(std::regex_match(
        written,
        std::regex(
            R"(\$PAIR590,\d{4},\d\d,\d\d,\d\d,\d\d,\d\d\*[0-9A-F]{2}\r\n\$PAIR600,48\.117300,11\.516667,0\.0,50\.0,50\.0,0\.0,100\.0\*[0-9A-F]{2}\r\n)")))
        << written;

    SetDlgItemTextW(receiver, IDC_AID_POSITION_TEXT, L"north of here");
    const size_t sent = port.Received().size();
    Click(IDC_AID_POSITION);
    EXPECT_EQ(port.Received().size(), sent);
    EXPECT_NE(Status().find(L"lat, lon, alt"), std::wstring::npos) << Narrow(Status());
}

TEST_F(ReceiverAidingTest, LoadEpoUploadsThroughASpoiltAcknowledgementAndShowsWhatTheModuleHolds) {
    RecordingPort port(window.Port());
    const std::wstring path =
        WriteTempFile(L"stellwen-aid.epo", EpoFixture(72, 4, 0, CurrentSetHour()));
    AnswerNextFileDialog(path);
    Click(IDC_LOAD_EPO);
    EXPECT_NE(Status().find(L"EPO-II, 4 sets, 32 satellites"), std::wstring::npos)
        << Narrow(Status());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(receiver, IDC_EPO_CANCEL)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(receiver, IDC_LOAD_EPO)));
    ModuleSide module(port);
    // 128 records: 43 data packets and the end packet; the fifth acknowledgement is spoilt.
    const bool asked = PumpUntil(
        [&] { return module.Answer([this](const std::string& b) { Hear(b); }, {5}); }, 20000);
    ASSERT_TRUE(asked) << "packets seen: " << module.packetsSeen;
    EXPECT_TRUE(PumpUntil([&] { return Status().find(L"EPO uploaded") != std::wstring::npos; }))
        << Narrow(Status());
    EXPECT_EQ(module.packetsSeen, 45); // one resent
    EXPECT_EQ(Status(), L"EPO uploaded (1 resent); the module says: 4 EPO sets held, from "
                        L"2026-12-12 23:59 to 2026-12-13 23:59 UTC");
    EXPECT_EQ(port.Received().substr(0, 17), "$PMTK253,1,0*37\r\n");
    EXPECT_NE(port.Received().find(EpoUpload::ToNmeaPacket(window.Port().BaudRate())),
              std::string::npos)
        << "no switch back to NMEA";
    const HWND bar = GetDlgItem(receiver, IDC_EPO_PROGRESS);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(receiver, IDC_EPO_CANCEL)));
    DeleteFileW(path.c_str());
}

TEST_F(ReceiverAidingTest, CancelAndUnplugEndTheUploadAndSaySo) {
    const std::wstring path =
        WriteTempFile(L"stellwen-cancel.epo", EpoFixture(72, 4, 0, CurrentSetHour()));
    {
        RecordingPort port(window.Port());
        ModuleSide module(port);
        StartUpload(path, module);
        Click(IDC_EPO_CANCEL);
        EXPECT_TRUE(PumpUntil([&] { return Status().find(L"cancelled") != std::wstring::npos; }))
            << Narrow(Status());
        const std::string written = port.Received();
        const std::string back = EpoUpload::ToNmeaPacket(window.Port().BaudRate());
        ASSERT_GE(written.size(), back.size());
        EXPECT_EQ(written.substr(written.size() - back.size()), back)
            << "the last packet is not the switch back";
    }
    {
        RecordingPort port(window.Port());
        ModuleSide module(port);
        StartUpload(path, module);
        BrokenPort unplugged(window.Port());
        module.Answer([this](const std::string& b) { Hear(b); }, {});
        EXPECT_TRUE(PumpUntil([&] { return Status().find(L"went away") != std::wstring::npos; }))
            << Narrow(Status());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(receiver, IDC_LOAD_EPO)));
    }
    DeleteFileW(path.c_str());
}

TEST_F(ReceiverAidingTest, FilesTheModuleCannotUseAreRefusedBeforeAnythingIsSent) {
    RecordingPort port(window.Port());
    struct Case {
        const wchar_t* name;
        std::string bytes;
        const wchar_t* said;
    };
    const Case cases[] = {
        {L"stellwen-cut.epo", EpoFixture(72, 2, 0, CurrentSetHour()).substr(0, 3000),
         L"The file is cut short: 1 whole sets and part of another. Nothing was sent."},
        {L"stellwen-text.epo", std::string(4000, 'x'),
         L"Not an EPO file: its records do not make sets of GPS orbits. Nothing was sent."},
        {L"stellwen-old.epo", EpoFixture(72, 2), L": out of date. Nothing was sent."},
    };
    for (const Case& c : cases) {
        const std::wstring path = WriteTempFile(c.name, c.bytes);
        AnswerNextFileDialog(path);
        Click(IDC_LOAD_EPO);
        EXPECT_TRUE(PumpUntil([&] { return Status().find(c.said) != std::wstring::npos; }, 3000))
            << Narrow(c.name) << ": " << Narrow(Status());
        DeleteFileW(path.c_str());
    }
    EXPECT_EQ(port.Received(), "");
}

} // namespace
