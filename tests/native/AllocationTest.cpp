// The intake must not touch the heap per line: it runs for every received line on the UI thread.
#include "CountingAllocator.h"
#include "FixedShell.h"
#include "LineFile.h"
#include "ReplayHost.h"
#include "nmea/SentenceIntake.h"

#include <gtest/gtest.h>

namespace {

TEST(Allocation, NoHeapAllocationPerLine) {
    std::vector<std::u16string> lines = ReadLines(STELLWEN_MIXED_LOG);
    ASSERT_EQ(lines.size(), 240u);
    // Replies and an over-long line take paths of their own.
    lines.push_back(u"$PMTK705,AXN_2.51_3339,0003,20120213,1.0*4F\r\n");
    lines.push_back(u"$PMTK,Version2: 3.5,WAAS Enable*00\r\n");
    lines.push_back(std::u16string(400, u'G') + u"\r\n");

    SkyData sky{};
    ReplayHost host;
    FixedShell shell;
    SentenceIntake intake(sky, host, host, &shell);
    const long before = AllocationCount();
    for (int pass = 0; pass < 3; ++pass) {
        for (const std::u16string& line : lines) {
            intake.ParseSentence(line.c_str());
            host.tick += ReplayHost::kTickPerLine;
        }
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(host.black + host.red + host.green, 3 * static_cast<long long>(lines.size()));
    EXPECT_EQ(sky.beidouSatellites[14].inView, 1) << "the log was decoded";
    EXPECT_EQ(shell.waasChecked, 1) << "the replies were taken";
    EXPECT_FALSE(shell.overlong);
}

} // namespace
