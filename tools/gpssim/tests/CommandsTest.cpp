/*
 * Checks AnswerLine against a table of cases. Each case gives one command line, an ack table that
 * picks the reply flag per command number, the exact reply lines expected (each ending in CRLF)
 * and the action the caller must take next. The one test walks the table and tags every failure
 * with the case's name.
 */
#include "Commands.h"

#include <gtest/gtest.h>

namespace {

// acks maps a command number to the flag its PMTK001 carries, or to kSilent for no reply at all;
// an empty expected means nothing goes back on the line.
struct Case {
    const char* name;
    const char* line;
    AckTable acks;
    std::vector<std::string> expected;
    Response::Action action;
};

// With no choice made, a set command gets flag 3, an unknown number 1 and a bad checksum 0. A
// restart sends its startup message instead of an ack unless one is chosen. A baud change, the
// switch to binary and the orbit query send nothing. A refused aiding command (flag 2) brings no
// action.
const Case kCases[] = {
    {"set command succeeds",
     "$PMTK220,1000*1F",
     {},
     {"$PMTK001,220,3*30\r\n"},
     Response::Action::None},
    {"query gets its data reply", "$PMTK401*37", {}, {"$PMTK501,2*28\r\n"}, Response::Action::None},
    {"unknown number is unsupported",
     "$PMTK999*3B",
     {},
     {"$PMTK001,999,1*3B\r\n"},
     Response::Action::None},
    {"bad checksum is an invalid packet",
     "$PMTK220,1000*1E",
     {},
     {"$PMTK001,220,0*33\r\n"},
     Response::Action::None},
    {"restart: startup message, no ack",
     "$PMTK101*32",
     {},
     {"$PMTK010,001*2E\r\n"},
     Response::Action::Restart},
    {"baud change: silent", "$PMTK251,38400*27", {}, {}, Response::Action::None},
    {"GPS only",
     "$PMTK353,1,0,0,0,0*2A",
     {},
     {"$PMTK001,353,3,1,0,0,0,0,1*35\r\n"},
     Response::Action::GpsOnly},
    {"chosen flag",
     "$PMTK220,1000*1F",
     {{220, 2}},
     {"$PMTK001,220,2*31\r\n"},
     Response::Action::None},
    {"chosen silence", "$PMTK220,1000*1F", {{220, kSilent}}, {}, Response::Action::None},
    {"chosen ack on a restart still restarts",
     "$PMTK101*32",
     {{101, 0}},
     {"$PMTK001,101,0*33\r\n"},
     Response::Action::Restart},
    {"another number's choice does not apply",
     "$PMTK314,-1*04",
     {{220, 2}},
     {"$PMTK001,314,3*36\r\n"},
     Response::Action::None},
    {"WAAS on", "$PSRF151,01*0F", {}, {"$PSRF151,WAAS Enable*0B\r\n"}, Response::Action::None},
    {"WAAS off", "$PSRF151,00*0E", {}, {"$PSRF151,WAAS Disable*7E\r\n"}, Response::Action::None},
    {"not a command", "$GPGGA,,,,,,0,,,,,,,,*66", {}, {}, Response::Action::None},
    {"time aiding",
     "$PMTK740,2026,12,13,21,45,07*33",
     {},
     {"$PMTK001,740,3*33\r\n"},
     Response::Action::AidTime},
    {"position aiding",
     "$PMTK741,52.520000,13.405000,48.2,2026,12,13,21,45,07*0D",
     {},
     {"$PMTK001,741,3*32\r\n"},
     Response::Action::AidPosition},
    {"refused aiding is not taken",
     "$PMTK740,2026,12,13,21,45,07*33",
     {{740, 2}},
     {"$PMTK001,740,2*32\r\n"},
     Response::Action::None},
    {"clear orbits", "$PMTK127*36", {}, {"$PMTK001,127,3*34\r\n"}, Response::Action::ClearEpo},
    {"to binary: silent", "$PMTK253,1,0*37", {}, {}, Response::Action::ToBinary},
    {"orbit query: the caller answers", "$PMTK607*33", {}, {}, Response::Action::QueryEpo},
};

TEST(Commands, AnswersLikeAModule) {
    for (const Case& c : kCases) {
        // Each case's name is streamed into both checks, so a failure names the row rather than
        // the loop pass.
        const Response response = AnswerLine(c.line, c.acks);
        EXPECT_EQ(response.lines, c.expected) << c.name;
        EXPECT_EQ(response.action, c.action) << c.name;
    }
}

} // namespace
