// The command log on a hidden list box with a held clock: which waiting command an answer
// belongs to, when "no reply" comes, and how the list stays short.
#include "WindowText.h"

#include "control/CommandLog.h"
#include "control/rules/LineReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommandLogTest : public ::testing::Test {
protected:
    CommandLogTest() {
        // Unsorted, as the Receiver window's list: entries keep the order they were written in.
        list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        log.Attach(list);
    }
    ~CommandLogTest() override { DestroyWindow(list); }

    std::vector<std::wstring> Entries() const { return ListBoxEntries(list); }

    // As the Receiver window hears a line: the answer it reads goes to the log.
    void Received(const wchar_t* line) {
        const std::wstring text(line);
        const LineReading reading = ReadLine(std::u16string(text.begin(), text.end()));
        if (reading.answers) {
            log.Answered(reading.reply);
        }
    }

    HWND list = nullptr;
    CommandLog log;
};

TEST_F(CommandLogTest, AnAnswerGoesToTheOldestWaitingCommandItNames) {
    log.Written(L"$PMTK220,1000*1F", 0);
    log.Written(L"$PMTK314,-1*04", 10);
    log.Written(L"$PMTK220,200*2C", 20);

    // Right checksums, but they name commands that nobody is waiting for.
    Received(L"$PMTK001,101,3*30\r\n");
    Received(L"$PMTK001,605,3*33\r\n");
    const std::vector<std::wstring> unanswered = {L"$PMTK220,1000*1F", L"$PMTK314,-1*04",
                                                  L"$PMTK220,200*2C"};
    EXPECT_EQ(Entries(), unanswered);

    Received(L"$PMTK001,220,2*31\r\n");
    Received(L"$PMTK001,220,3*30\r\n");
    std::vector<std::wstring> expected = {L"$PMTK220,1000*1F  ->  failed", L"$PMTK314,-1*04",
                                          L"$PMTK220,200*2C  ->  succeeded"};
    EXPECT_EQ(Entries(), expected);

    // Both 220s are answered: a third answer has no one to go to.
    Received(L"$PMTK001,220,0*33\r\n");
    EXPECT_EQ(Entries(), expected);
    Received(L"$PMTK001,314,3*36\r\n");
    expected[1] = L"$PMTK314,-1*04  ->  succeeded";
    EXPECT_EQ(Entries(), expected);
}

TEST_F(CommandLogTest, NoReplyComesAfterOneSecondOfWaitingInTheOrderWritten) {
    log.Written(L"$PMTK605*31", 5000);
    log.Written(L"$PMTK220,1000*1F", 5400);
    log.Tick(5999);
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"$PMTK605*31", L"$PMTK220,1000*1F"}));
    log.Tick(6000);
    EXPECT_EQ(Entries(),
              (std::vector<std::wstring>{L"$PMTK605*31  ->  no reply", L"$PMTK220,1000*1F"}));
    // The answer that comes too late to one still finds the other.
    Received(L"$PMTK705,AXN_5.1.7_3333,0002,1.0*55\r\n");
    Received(L"$PMTK001,220,3*30\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"$PMTK605*31  ->  no reply",
                                                    L"$PMTK220,1000*1F  ->  succeeded"}));
    log.Tick(7000);
    EXPECT_EQ(Entries()[1], L"$PMTK220,1000*1F  ->  succeeded");

    // The tick count wraps after 49.7 days; a second is still a second.
    log.Written(L"$PMTK314,-1*04", 0xFFFFFF00u);
    log.Tick(0x000002E7u); // 999 ms later
    EXPECT_EQ(Entries().back(), L"$PMTK314,-1*04");
    log.Tick(0x000002E8u);
    EXPECT_EQ(Entries().back(), L"$PMTK314,-1*04  ->  no reply");
}

TEST_F(CommandLogTest, KeepsTheLatest2000EntriesAndAnswersTheRightOneAfterDropping) {
    constexpr size_t kKept = 2000;
    const std::wstring restart = L"$PMTK103*30  ->  no answer expected";
    // A waiting command that will be pushed out, restarts (entries only), and one that stays.
    log.Written(L"$PMTK220,1000*1F", 0);
    for (size_t i = 1; i < kKept - 1; ++i) {
        log.Written(L"$PMTK103*30", 0);
    }
    log.Written(L"$PMTK314,-1*04", 0);
    ASSERT_EQ(Entries().size(), kKept);
    EXPECT_EQ(Entries().front(), L"$PMTK220,1000*1F");

    log.Written(L"$PMTK103*30", 0);
    std::vector<std::wstring> expected(kKept, restart);
    expected[kKept - 2] = L"$PMTK314,-1*04";
    EXPECT_EQ(Entries(), expected) << "the oldest entry goes at the 2001st";

    // The dropped command's answer must not land on whatever entry took its place.
    Received(L"$PMTK001,220,3*30\r\n");
    EXPECT_EQ(Entries(), expected);
    Received(L"$PMTK001,314,3*36\r\n");
    expected[kKept - 2] = L"$PMTK314,-1*04  ->  succeeded";
    EXPECT_EQ(Entries(), expected);
}

} // namespace
