// TAG blocks as the recorder writes them and as replay and the batch decoder read them.
#include "nmea/TagBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TagBlock, WritesTimeSourceTextAndChecksum) {
    struct Case {
        int64_t unixMs;
        const char* source;
        const char* text;
        const char* expected;
    };
    // Checksums worked out by hand: the exclusive-or of the characters between '\' and '*'.
    const Case cases[] = {
        {1765600000123, "", "", "\\c:1765600000.123*44\\"},
        {1765600000005, "host", "", "\\s:host,c:1765600000.005*24\\"},
        {1765600000000, "host", "port lost", "\\s:host,c:1765600000.000,t:port lost*7E\\"},
    };
    for (const Case& c : cases) {
        std::string out = "before";
        AppendTagBlock(out, c.unixMs, c.source, c.text);
        EXPECT_EQ(out, std::string("before") + c.expected) << c.expected;
    }
}

TEST(TagBlock, WrittenBlocksReadBack) {
    for (const int64_t unixMs : {int64_t{0}, int64_t{999}, int64_t{1765600000001}}) {
        std::string line;
        AppendTagBlock(line, unixMs, kHostSource, "a note");
        const size_t blockLength = line.size();
        line += "$PMTK220,1000*1F\r\n";
        const TagBlocks read = ReadTagBlocks(line);
        EXPECT_EQ(read.length, blockLength);
        EXPECT_EQ(read.rejected, 0u);
        EXPECT_TRUE(read.fields.hasTime);
        EXPECT_EQ(read.fields.unixMs, unixMs);
        EXPECT_EQ(read.fields.source, kHostSource);
        EXPECT_EQ(read.fields.text, "a note");
    }
}

TEST(TagBlock, ReadsOddBlocks) {
    struct Case {
        const char* name;
        std::string line;
        size_t length; // where the sentence starts
        size_t blocks;
        size_t rejected;
        bool hasTime;
        int64_t unixMs;
        const char* source;
    };
    const Case cases[] = {
        {"plain sentence", "$GPGGA,1*00\r\n", 0, 0, 0, false, 0, ""},
        {"whole seconds, lower-case checksum", "\\s:kplex,c:1423133048*5f\\$GPGGA\r\n", 25, 1, 0,
         true, 1423133048000, "kplex"},
        {"fraction beyond milliseconds is cut", "\\c:1.23456*70\\$A\n", 14, 1, 0, true, 1234, ""},
        {"one fraction digit", "\\c:7.5*75\\$A\n", 10, 1, 0, true, 7500, ""},
        {"wrong checksum: removed, fields ignored", "\\s:host,c:1765600000.005*25\\$A\n", 28, 1, 1,
         false, 0, ""},
        {"unknown fields skipped", "\\g:1-2-73,x:?,c:5*4B\\$A\n", 21, 1, 0, true, 5000, ""},
        {"two blocks: the first one's fields win", "\\c:1*68\\\\s:r2,c:2*4E\\$A\n", 21, 2, 0, true,
         1000, "r2"},
        {"a wrong first block leaves the second", "\\c:1*69\\\\c:2*6B\\$A\n", 16, 2, 1, true, 2000,
         ""},
        {"time that is no number is no time", "\\c:12a*3B\\$A\n", 10, 1, 0, false, 0, ""},
        {"no checksum: not a block", "\\c:1\\$A\n", 0, 0, 0, false, 0, ""},
        {"no closing backslash: not a block", "\\c:1*68$A\n", 0, 0, 0, false, 0, ""},
        {"checksum digits that are no hex", "\\c:1*6G\\$A\n", 0, 0, 0, false, 0, ""},
        {"a lone backslash", "\\", 0, 0, 0, false, 0, ""},
        {"a block and nothing after it", "\\c:1*68\\\r\n", 8, 1, 0, true, 1000, ""},
    };
    for (const Case& c : cases) {
        const TagBlocks read = ReadTagBlocks(c.line);
        EXPECT_EQ(read.length, c.length) << c.name;
        EXPECT_EQ(read.blocks, c.blocks) << c.name;
        EXPECT_EQ(read.rejected, c.rejected) << c.name;
        EXPECT_EQ(read.fields.hasTime, c.hasTime) << c.name;
        EXPECT_EQ(read.fields.unixMs, c.unixMs) << c.name;
        EXPECT_EQ(read.fields.source, c.source) << c.name;
    }
}

} // namespace
