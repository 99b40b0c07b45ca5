// Typed commands as they go out, and the receiver's answers as the command log words them.
#include "control/rules/CommandText.h"
#include "control/rules/LineReading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

TEST(FrameCommand, AddsWhatIsMissingAndKeepsATypedChecksum) {
    struct Case {
        const char16_t* typed;
        const char16_t* sentence;
    };
    const Case cases[] = {
        {u"PMTK220,1000", u"$PMTK220,1000*1F"},
        {u"$PMTK220,1000", u"$PMTK220,1000*1F"},
        {u"  PMTK220,1000 \r\n", u"$PMTK220,1000*1F"},
        {u"PMTK605", u"$PMTK605*31"},
        {u"PAIR004", u"$PAIR004*3E"},
        // Checksum digits of its own: sent as typed, even a wrong one and in lower case.
        {u"$PMTK220,1000*1F", u"$PMTK220,1000*1F"},
        {u"PMTK220,1000*00", u"$PMTK220,1000*00"},
        {u"PMTK220,1000*1f", u"$PMTK220,1000*1f"},
        // A star not followed by two hex digits is part of the body.
        {u"PMTK220*1G", u"$PMTK220*1G*6E"},
    };
    for (const Case& c : cases) {
        std::u16string sentence;
        EXPECT_EQ(FrameCommand(c.typed, sentence), FrameOutcome::Framed) << Narrow(c.typed);
        EXPECT_EQ(Narrow(sentence), Narrow(c.sentence)) << Narrow(c.typed);
    }
}

TEST(FrameCommand, RefusesEmptyAndOverlongTextAndKeepsTheOldSentence) {
    const std::u16string longest(kMaxCommandLength - 4, u'A'); // "$" + body + "*hh"
    const std::u16string tooLong = longest + u"A";
    struct Case {
        std::u16string typed;
        FrameOutcome outcome;
    };
    const Case cases[] = {
        {u"", FrameOutcome::Empty},
        {u"  \t", FrameOutcome::Empty},
        {u"$", FrameOutcome::Empty},
        {longest, FrameOutcome::Framed},
        {tooLong, FrameOutcome::TooLong},
        {u"$" + std::u16string(kMaxCommandLength - 3, u'A') + u"*00", FrameOutcome::TooLong},
    };
    for (const Case& c : cases) {
        std::u16string sentence = u"old";
        const FrameOutcome outcome = FrameCommand(c.typed, sentence);
        EXPECT_EQ(outcome, c.outcome) << c.typed.size();
        if (outcome == FrameOutcome::Framed) {
            EXPECT_EQ(sentence.size(), kMaxCommandLength);
        } else {
            EXPECT_EQ(sentence, u"old");
        }
    }
}

TEST(CommandName, IsTheAddressWithoutDollar) {
    EXPECT_EQ(Narrow(CommandName(u"$PMTK220,1000*1F")), "PMTK220");
    EXPECT_EQ(Narrow(CommandName(u"$PMTK605*31\r\n")), "PMTK605");
    EXPECT_EQ(Narrow(CommandName(u"PQTMVERNO")), "PQTMVERNO");
}

TEST(ExpectsNoReply, OnlyRestartsAndBaudChanges) {
    for (const char16_t* name : {u"PMTK101", u"PMTK102", u"PMTK103", u"PMTK104", u"PMTK251"}) {
        EXPECT_TRUE(ExpectsNoReply(name)) << Narrow(name);
    }
    // Airoha modules acknowledge their restarts.
    for (const char16_t* name : {u"PMTK220", u"PMTK605", u"PAIR006", u"PMTK1031"}) {
        EXPECT_FALSE(ExpectsNoReply(name)) << Narrow(name);
    }
}

TEST(ReadReply, WordsAcknowledgementsAndPassesDataReplies) {
    struct Case {
        const char16_t* line;
        const char* to;
        const char* words;
    };
    const Case cases[] = {
        {u"$PMTK001,220,0*33\r\n", "PMTK220", "invalid"},
        {u"$PMTK001,999,1*3B\r\n", "PMTK999", "unsupported"},
        {u"$PMTK001,314,2*37\r\n", "PMTK314", "failed"},
        {u"$PMTK001,220,3*30\r\n", "PMTK220", "succeeded"},
        // An acknowledgement may carry further fields.
        {u"$PMTK001,355,3,1,1,0,0*33", "PMTK355", "succeeded"},
        {u"$PAIR001,004,0*3F\r\n", "PAIR004", "succeeded"},
        {u"$PAIR001,062,1*3E", "PAIR062", "processing"},
        {u"$PAIR001,062,2*3D", "PAIR062", "failed"},
        {u"$PAIR001,062,3*3C", "PAIR062", "unsupported"},
        {u"$PAIR001,062,4*3B", "PAIR062", "parameter error"},
        {u"$PAIR001,062,5*3A", "PAIR062", "busy"},
        {u"$PMTK705,AXN_5.1.7_3333,0002,1.0*55\r\n", "PMTK605",
         "$PMTK705,AXN_5.1.7_3333,0002,1.0*55"},
        {u"$PMTK513,1*28", "PMTK413", "$PMTK513,1*28"},
        // What a module holds of predicted orbits, and two ways of saying they are cleared.
        {u"$PMTK707,28,2449,0,2449,583200,2449,0,2449,583200*14", "PMTK607",
         "28 EPO sets held, from 2026-12-12 23:59 to 2026-12-19 23:59 UTC"},
        {u"$PMTK707,0,0,0,0,0,0,0,0,0*2E", "PMTK607", "no EPO held"},
        {u"$CLR,EPO,000f6000*57", "PMTK127", "succeeded"},
        {u"$PMTK001,127,3*34", "PMTK127", "succeeded"},
        {u"$PAIR067,1,1,1,1,1,0*3A", "PAIR067", "$PAIR067,1,1,1,1,1,0*3A"},
    };
    for (const Case& c : cases) {
        const LineReading reading = ReadLine(c.line);
        ASSERT_TRUE(reading.answers) << Narrow(c.line);
        EXPECT_EQ(Narrow(reading.reply.to), c.to) << Narrow(c.line);
        EXPECT_EQ(Narrow(reading.reply.words), c.words) << Narrow(c.line);
    }
}

TEST(ReadReply, IgnoresLinesThatAnswerNothing) {
    for (const char16_t* line :
         {u"$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n", u"$PMTK010,001*2E", u"$PMTK011,MTKGPS*08",
          u"$PMTK001,220,4*37", u"$PMTK001,220,*03", u"$PMTK001,220,x*7B", u"$PMTK7051*01",
          u"$PAIR001,004,6*39", u""}) {
        EXPECT_FALSE(ReadLine(line).answers) << Narrow(line);
    }
}

TEST(ReadLine, TellsAPairModuleByAnyPairLine) {
    struct Case {
        const char16_t* line;
        bool pair;
    };
    const Case cases[] = {
        {u"$PAIR001,062,0*3F\r\n", true},
        {u"$PAIR067,1,1,1,1,1,0*3A", true},
        {u"$PMTK001,220,3*30\r\n", false},
        {u"$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n", false},
        // Only as the address, with its dollar.
        {u"PAIR001,062,0*3F", false},
        {u"$GPTXT,01,01,02,$PAIR*00", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLine(c.line).speaksPair, c.pair) << Narrow(c.line);
    }
}

} // namespace
