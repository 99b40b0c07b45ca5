#include "Uart.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string sent;
    long sentBaud;
    long readBaud;
    std::string expected;
};

// Frames worked out by hand: start bit, data least significant bit first, stop bit, each
// sampled in the middle of the reader's bit times.
const Case kCases[] = {
    {"same rate: the bytes themselves", "$GPGGA\r\n", 9600, 9600, "$GPGGA\r\n"},
    {"reader at half rate: low nibble stretched", "\xF0", 19200, 9600, "\xFE"},
    {"reader at half rate: a start bit too short for it is no start", "\xFF", 9600, 4800, ""},
    {"reader at double rate: one byte read as two", "U", 9600, 19200, "\x66\xE6"},
};

TEST(Uart, ReadsFramesAtItsOwnRate) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ReadAtRate(c.sent, c.sentBaud, c.readBaud), c.expected) << c.name;
    }
}

TEST(Uart, SentenceAtAWrongRateLosesItsText) {
    const std::string sentence = "$GNRMC,080000.000,A,5231.2000,N,01324.3000,E,12.00,75.00*6C\r\n";
    for (const long readBaud : {4800L, 38400L, 115200L}) {
        const std::string read = ReadAtRate(sentence, 9600, readBaud);
        EXPECT_EQ(read.find("GNRMC"), std::string::npos) << readBaud;
        EXPECT_FALSE(read.empty()) << readBaud;
    }
}

} // namespace
