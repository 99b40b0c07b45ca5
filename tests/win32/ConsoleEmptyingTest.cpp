// The console's emptying past 2,000 lines, counted on the control at every line rather than
// sampled, so that one line too many before the emptying shows.
#include "ControlTestWindow.h"

#include "panel/ControlPanel.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>

namespace {

int ConsoleLines(const ControlTestWindow& window) {
    // Looked up each time: emptying a long console puts a new control in its place.
    return static_cast<int>(SendMessageW(window.Panel().console, EM_GETLINECOUNT, 0, 0));
}

TEST(ConsoleEmptying, TheLineAfterTwoThousandEmptiesTheConsoleAndStartsIt) {
    ControlTestWindow window;
    int before = ConsoleLines(window);
    int most = before;
    int emptiedAt = 0;
    for (int line = 1; line <= 2005; ++line) {
        window.Feed(L"$GPTXT,01,01,02,console line*14\r\n");
        const int lines = ConsoleLines(window);
        if (lines < before) {
            ASSERT_EQ(emptiedAt, 0) << "emptied again at line " << line;
            emptiedAt = line;
            // The line that found the console full is the first of the new one.
            EXPECT_EQ(lines, 2) << "after emptying at line " << line;
        } else {
            EXPECT_EQ(lines, before + 1) << "line " << line;
        }
        most = std::max(most, lines);
        before = lines;
    }
    // 2,000 lines and the empty one after the last line feed.
    EXPECT_EQ(most, 2001);
    EXPECT_EQ(emptiedAt, 2001);
    EXPECT_EQ(before, 6);
}

} // namespace
