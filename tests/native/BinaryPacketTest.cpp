// Binary packets against bytes written out by hand from the format, and the splitting of what a
// module sends during an upload into packets and NMEA text.
#include "control/rules/BinaryPacket.h"
#include "control/rules/EpoUpload.h"

#include "EpoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int v : values) {
        bytes += static_cast<char>(v);
    }
    return bytes;
}

TEST(BinaryPacket, SwitchBackToNmeaAt115200IsTheDocumentedPacket) {
    EXPECT_EQ(EpoUpload::ToNmeaPacket(115200), Bytes({0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00,
                                                      0x00, 0xC2, 0x01, 0x00, 0x30, 0x0D, 0x0A}));
}

TEST(BinaryPacket, EpoDataPacketCarriesSequenceThreeRecordsChecksumAndEndWord) {
    const std::string records = EpoFixture(72, 1);
    const std::string packet = EpoUpload::DataPacket(records, 72, 5);
    ASSERT_EQ(packet.size(), 227u);
    EXPECT_EQ(packet.substr(0, 8), Bytes({0x04, 0x24, 0xE3, 0x00, 0xD2, 0x02, 0x05, 0x00}));
    EXPECT_EQ(packet.substr(8, 216), records.substr(15 * 72, 216)); // records 15, 16 and 17
    int sum = 0;
    for (size_t i = 2; i < 224; ++i) {
        sum ^= static_cast<uint8_t>(packet[i]);
    }
    EXPECT_EQ(static_cast<uint8_t>(packet[224]), sum);
    EXPECT_EQ(packet.substr(225), "\r\n");
}

TEST(BinaryPacket, LastDataPacketIsPaddedAndTheEndPacketIsZeros) {
    const std::string records = EpoFixture(60, 1).substr(0, 4 * 60);
    const std::string last = EpoUpload::DataPacket(records, 60, 1);
    ASSERT_EQ(last.size(), 191u);
    EXPECT_EQ(last.substr(2, 6), Bytes({0xBF, 0x00, 0xD2, 0x02, 0x01, 0x00}));
    EXPECT_EQ(last.substr(8, 60), records.substr(180, 60));
    EXPECT_EQ(last.substr(68, 120), std::string(120, '\0'));

    const std::string end = EpoUpload::DataPacket(records, 60, kEpoEndSequence);
    EXPECT_EQ(end.substr(2, 6), Bytes({0xBF, 0x00, 0xD2, 0x02, 0xFF, 0xFF}));
    EXPECT_EQ(end.substr(8, 180), std::string(180, '\0'));
    // With only zeros after them, the checksum is that of the length, command and sequence.
    EXPECT_EQ(static_cast<uint8_t>(end[188]), 0xBF ^ 0xD2 ^ 0x02);
}

struct Split {
    std::string text;
    std::vector<ReceivedPacket> packets;
};

// Fed in pieces of `step` bytes, as a port hands them over.
Split SplitInSteps(const std::string& stream, size_t step) {
    PacketSplitter splitter;
    Split split;
    for (size_t at = 0; at < stream.size(); at += step) {
        const std::string piece = stream.substr(at, step);
        splitter.Feed(piece.data(), piece.size(), split.text, split.packets);
    }
    return split;
}

TEST(PacketSplitter, FindsPacketsAmongLinesInAnyPiecesAndPassesTheRestOn) {
    // Sequence 7, result 1.
    const std::string ack =
        Bytes({0x04, 0x24, 0x0C, 0x00, 0x02, 0x00, 0x07, 0x00, 0x01, 0x08, 0x0D, 0x0A});
    std::string damaged = ack;
    damaged[8] = 0; // a result spoilt on the line
    const std::string line = "$GPGGA,080000.00,,,,,0,0,,,M,,M,,*66\r\n";
    struct Case {
        const char* name;
        std::string stream;
        std::string text;
        std::vector<bool> packets; // damaged or not, in order
    };
    const Case cases[] = {
        {"line ack line", line + ack + line, line + line, {false}},
        {"two acks back to back", ack + ack, "", {false, false}},
        {"a damaged ack", line + damaged, line, {true}},
        // A stray preamble byte or one with an absurd length is only noise.
        {"stray 04", "\x04" + line + ack, "\x04" + line, {false}},
        {"absurd length",
         Bytes({0x04, 0x24, 0xFF, 0xFF}) + line,
         Bytes({0x04, 0x24, 0xFF, 0xFF}) + line,
         {}},
        {"length with no end word",
         Bytes({0x04, 0x24, 0x0C, 0x00}) + line,
         Bytes({0x04, 0x24, 0x0C, 0x00}) + line,
         {}},
    };
    for (const Case& c : cases) {
        for (const size_t step : {c.stream.size(), size_t{1}, size_t{5}}) {
            const Split split = SplitInSteps(c.stream, step);
            EXPECT_EQ(split.text, c.text) << c.name << " step " << step;
            ASSERT_EQ(split.packets.size(), c.packets.size()) << c.name << " step " << step;
            for (size_t i = 0; i < c.packets.size(); ++i) {
                EXPECT_EQ(split.packets[i].damaged, c.packets[i]) << c.name;
                EXPECT_EQ(split.packets[i].command, kBinaryAck) << c.name;
                EXPECT_EQ(split.packets[i].payload, Bytes({0x07, 0x00, c.packets[i] ? 0 : 1}))
                    << c.name;
            }
        }
    }
}

} // namespace
