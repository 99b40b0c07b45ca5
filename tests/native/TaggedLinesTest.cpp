// Replayed files with and without TAG blocks, fed whole and in small chunks.
#include "TaggedLinesRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<SeenLine> Read(const std::string& bytes, size_t chunk) {
    return ReadTaggedLines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), chunk);
}

std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string Tagged(int64_t unixMs, std::string_view source, std::string_view text,
                   const std::string& line) {
    std::string out;
    AppendTagBlock(out, unixMs, source, text);
    return out + line;
}

constexpr auto kHeard = TaggedLines::Kind::Heard;
constexpr auto kSent = TaggedLines::Kind::Sent;
constexpr auto kNote = TaggedLines::Kind::Note;

// The lines the port reader's assembler makes of bytes, with the time of their block if any.
std::vector<SeenLine> Assembled(const std::string& bytes, bool hasTime = false,
                                int64_t unixMs = 0) {
    std::vector<SeenLine> lines;
    LineAssembler assembler;
    assembler.AddBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                       [&](const char16_t* line) {
                           lines.push_back({kHeard, line, hasTime, unixMs});
                       });
    return lines;
}

TEST(TaggedLines, SplitsARecordingIntoHeardSentAndNotes) {
    const std::string longest(510, 'a'); // the longest line heard; with its block it is longer
    const std::string recording =
        Tagged(1000, "", "", "$GPGGA,1*00\r\n") +
        Tagged(1250, kHostSource, "", "$PMTK220,1000*1F\r\n") +
        Tagged(1300, "", "", longest + "\n") + Tagged(1400, kHostSource, "port lost", "\r\n") +
        "\\s:host,c:1765600000.005*25\\$GPRMC,bad block*00\r\n" + "$GPGSV,plain*00\r\n" +
        "\\not a block\r\n" + Tagged(1500, "", "", "\xB5junk without checksum\r\n");
    const std::vector<SeenLine> expected = {
        {kHeard, u"$GPGGA,1*00\r\n", true, 1000},
        {kSent, u"$PMTK220,1000*1F", true, 1250},
        {kHeard, Widen(longest + "\n"), true, 1300},
        {kNote, u"port lost", true, 1400},
        {kHeard, u"$GPRMC,bad block*00\r\n", false, 0},
        {kHeard, u"$GPGSV,plain*00\r\n", false, 0},
        {kHeard, u"\\not a block\r\n", false, 0},
        {kHeard, std::u16string(1, u'\xFFB5') + u"junk without checksum\r\n", true, 1500},
    };
    for (const size_t chunk : {recording.size(), size_t{1}, size_t{7}}) {
        EXPECT_EQ(Read(recording, chunk), expected) << "chunks of " << chunk;
    }
}

// Plain logs replay as the port reader assembled them before TAG blocks were known.
TEST(TaggedLines, PassesPlainLogsAsTheLineAssemblerDoes) {
    const std::string log = "$GPGGA,1*00\r\n" + std::string(600, 'c') + "\n" +
                            std::string(511, 'b') + "Xrest\n" + "\\" + std::string(5000, 'd') +
                            "\n" + "no line feed";
    const std::vector<SeenLine> assembled = Assembled(log);
    ASSERT_EQ(assembled.size(), 4u);
    for (const size_t chunk : {log.size(), size_t{1}, size_t{100}}) {
        EXPECT_EQ(Read(log, chunk), assembled) << "chunks of " << chunk;
    }
}

// Whether a line led by '\\' keeps its block hangs on its length alone, never on where the reads
// fall: a longer one is read as the assembler reads a plain log. The first is the fuzzer's case:
// a 4,098-byte line read whole lost its block, read a byte at a time it did not.
TEST(TaggedLines, TakesALineForTaggedByItsLengthWhateverTheReads) {
    const std::string block = Tagged(1000, "", "", "");
    const std::string longestBody =
        std::string(kLongestRecordedLine - block.size() - 2, 'b') + "\r\n";
    std::vector<SeenLine> longestRead = Assembled(longestBody, true, 1000);
    longestRead.push_back({kHeard, u"$GPGGA,1*00\r\n", true, 1010});
    const std::string after = "$GPGGA,1*00\r\n";
    const std::string fuzzed = "\\*00\\" + std::string(4092, 'A') + "\n";
    const std::string tooLong =
        block + std::string(kLongestRecordedLine - block.size() - 1, 'c') + "\r\n" + after;
    ASSERT_EQ(tooLong.size(), kLongestRecordedLine + 1 + after.size());
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<SeenLine> expected;
    };
    const Case cases[] = {
        {"the fuzzer's line", fuzzed, Assembled(fuzzed)},
        {"a byte too long", tooLong, Assembled(tooLong)},
        {"the longest recorded line", block + longestBody + Tagged(1010, "", "", after),
         longestRead},
    };
    for (const Case& c : cases) {
        for (const size_t chunk : {c.bytes.size(), size_t{1}, size_t{4096}, size_t{4097}}) {
            EXPECT_EQ(Read(c.bytes, chunk), c.expected) << c.name << ", chunks of " << chunk;
        }
    }
}

// A piece the recorder cut (its line end is the recorder's) goes on with the next heard line, as
// the port reader took it; a port event between them drops it, as the port reader did.
TEST(TaggedLines, JoinsACutPieceToTheNextLineUnlessThePortWent) {
    const std::string recording =
        Tagged(1000, "", kCutText, "$GPGGA,12\r\n") + Tagged(1010, "", "", "3,4*00\r\n") +
        Tagged(1020, "", kCutText, "$GPRMC,9\r\n") +
        Tagged(1030, kHostSource, "port lost", "\r\n") + Tagged(1040, "", "", "$GPGSA,1*00\r\n") +
        Tagged(1050, "", kCutText, "$GPGSV,1\r\r\n") + Tagged(1060, "", "", "\n");
    const std::vector<SeenLine> expected = {
        {kHeard, u"$GPGGA,123,4*00\r\n", true, 1010},
        {kNote, u"port lost", true, 1030},
        {kHeard, u"$GPGSA,1*00\r\n", true, 1040},
        {kHeard, u"$GPGSV,1\r\n", true, 1060},
    };
    for (const size_t chunk : {recording.size(), size_t{1}, size_t{7}}) {
        EXPECT_EQ(Read(recording, chunk), expected) << "chunks of " << chunk;
    }
}

TEST(TaggedLines, StopsWhenTold) {
    const std::string bytes =
        Tagged(1, "", "", "$A\n") + "$B\n" + Tagged(2, kHostSource, "", "$C\n");
    for (size_t stopAt = 0; stopAt < 3; ++stopAt) {
        TaggedLines lines;
        size_t calls = 0;
        const bool going = lines.Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     [&](const TaggedLines::Line&) { return calls++ != stopAt; });
        EXPECT_FALSE(going) << stopAt;
        EXPECT_EQ(calls, stopAt + 1);
    }
}

} // namespace
