// The session recorder on its own: what it makes of bytes heard in pieces, lines written and
// notes, and that a reader handing lines over while the user stops loses none it handed over.
#include "control/SessionRecorder.h"
#include "nmea/TagBlock.h"

#include "tests/native/TaggedLinesRead.h"
#include "tests/win32/FileBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <iterator>
#include <string>

namespace {

std::wstring TempFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

std::string Tagged(int64_t unixMs, std::string_view source, std::string_view text,
                   const std::string& line) {
    std::string out;
    AppendTagBlock(out, unixMs, source, text);
    return out + line;
}

TEST(SessionRecorder, WritesLinesAsTheyCameWithTheirTimes) {
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.Start(TempFolder()));
    EXPECT_TRUE(recorder.Recording());
    const std::string heard = "$GPGGA,1*00\r\n$GPG";
    recorder.Received(heard.data(), heard.size(), 1000);
    constexpr char kRest[] = "SA,2*00\r\nJUNK\n\xB5\x00half";
    const std::string rest(kRest, sizeof kRest - 1);
    recorder.Received(rest.data(), rest.size() - 1, 1010); // without the last byte
    const std::string written = "$PMTK220,1000*1F\r\n";
    recorder.Written(written.data(), written.size(), 1020);
    recorder.Note("port lost", 1030);
    recorder.Received("after\r\n", 7, 1040);
    recorder.Received("cut", 3, 1050);
    EXPECT_TRUE(recorder.Stop());
    EXPECT_FALSE(recorder.Recording());
    recorder.Received("late\r\n", 6, 1060);

    const std::string expected =
        Tagged(1000, "", "", "$GPGGA,1*00\r\n") + Tagged(1010, "", "", "$GPGSA,2*00\r\n") +
        Tagged(1010, "", "", "JUNK\n") + Tagged(1020, kHostSource, "", written) +
        // The pieces before the loss and the stop end their lines, and say the line end is not
        // the receiver's.
        Tagged(1010, "", kCutText, std::string("\xB5\x00hal\r\n", 7)) +
        Tagged(1030, kHostSource, "port lost", "\r\n") + Tagged(1040, "", "", "after\r\n") +
        Tagged(1050, "", kCutText, "cut\r\n");
    EXPECT_EQ(FileBytes(recorder.Path()), expected);
    const std::wstring name = recorder.Path().substr(recorder.Path().rfind(L'\\') + 1);
    EXPECT_EQ(name.rfind(L"session_", 0), 0u) << name.c_str();
    EXPECT_EQ(name.size(), std::size(L"session_20261213_050021.nmea") - 1) << name.c_str();
    DeleteFileW(recorder.Path().c_str());
}

// Junk longer than any recorded line, a sentence cut by a port loss: every line of the file fits
// the one length rule, and the file reads back as the port reader took the bytes, the cut
// sentence lost with the port.
TEST(SessionRecorder, CutsLongJunkAndMarksTheCutSoItReadsBackAsHeard) {
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.Start(TempFolder()));
    const std::string beforeLoss = std::string(10000, 'J') + "\n$GPGGA,1*00\r\n" +
                                   std::string(600, 'K') + "$GPGLL,2*00\r\n$GPRMC,12";
    constexpr size_t kRead = 4096;
    for (size_t at = 0; at < beforeLoss.size(); at += kRead) {
        const std::string read = beforeLoss.substr(at, kRead);
        recorder.Received(read.data(), read.size(), 1000);
    }
    recorder.Note("port lost", 1010);
    const std::string afterLoss = "$GPGSA,1*00\r\n";
    recorder.Received(afterLoss.data(), afterLoss.size(), 1020);
    ASSERT_TRUE(recorder.Stop());
    const std::string bytes = FileBytes(recorder.Path());
    DeleteFileW(recorder.Path().c_str());

    for (size_t start = 0, end = 0; start < bytes.size(); start = end + 1) {
        end = bytes.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 1 - start, kLongestRecordedLine) << bytes.substr(start, 40);
    }
    std::vector<SeenLine> heard;
    LineAssembler port;
    const auto take = [&](const std::string& part, int64_t unixMs) {
        port.AddBytes(reinterpret_cast<const uint8_t*>(part.data()), part.size(),
                      [&](const char16_t* line) {
                          heard.push_back({TaggedLines::Kind::Heard, line, true, unixMs});
                      });
    };
    take(beforeLoss, 1000);
    port.Reset();
    heard.push_back({TaggedLines::Kind::Note, u"port lost", true, 1010});
    take(afterLoss, 1020);
    EXPECT_EQ(ReadTaggedLines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kRead),
              heard);
}

struct Producer {
    SessionRecorder* recorder;
    std::atomic<bool> go{true};
    std::atomic<long> handed{0};
};

constexpr char kLine[] = "$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75\r\n";

DWORD WINAPI HandLinesOver(void* parameter) {
    Producer& producer = *static_cast<Producer*>(parameter);
    while (producer.go) {
        producer.recorder->Received(kLine, sizeof kLine - 1, 1);
        ++producer.handed;
    }
    return 0;
}

TEST(SessionRecorder, KeepsEveryLineHandedOverBeforeTheStop) {
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.Start(TempFolder()));
    Producer producer{&recorder};
    const HANDLE reader = CreateThread(nullptr, 0, HandLinesOver, &producer, 0, nullptr);
    ASSERT_NE(reader, nullptr);
    while (producer.handed < 20000) {
        Sleep(1);
    }
    const long handedBeforeStop = producer.handed;
    recorder.Stop();
    Sleep(20);
    producer.go = false;
    WaitForSingleObject(reader, INFINITE);
    CloseHandle(reader);

    const std::string bytes = FileBytes(recorder.Path());
    long lines = 0;
    for (size_t at = bytes.find("$GPGSV"); at != std::string::npos;
         at = bytes.find("$GPGSV", at + 1)) {
        ++lines;
    }
    // A line handed over while Stop ran may or may not be in; none before it is missing, and
    // every line is whole.
    EXPECT_GE(lines, handedBeforeStop);
    EXPECT_LE(lines, producer.handed.load());
    const std::string one = Tagged(1, "", "", kLine);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(lines) * one.size());
    EXPECT_EQ(bytes.substr(0, one.size()), one);
    DeleteFileW(recorder.Path().c_str());
}

} // namespace
