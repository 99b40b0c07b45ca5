// The upload's exchange with a module, step by step in made-up time: acknowledgements lost,
// spoilt, refused and late, giving up, cancelling, and the module's lines passed on meanwhile.
#include "control/rules/EpoUpload.h"

#include "EpoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same rate goes to the upload and to every expected ToNmeaPacket, so the switch-back packet
// compared is the one the upload builds.
constexpr uint32_t kBaud = 115200;
// Start writes this first; no data follows until kSwitchMs after it.
const std::string kToBinary = "$PMTK253,1,0*37\r\n";
// Written kSwitchMs after the switch back; the $PMTK707 line given to OnLine stands for its reply.
const std::string kStoreQuery = "$PMTK607*33\r\n";
const std::string kLine = "$GPGGA,080000.00,,,,,0,0,,,M,,M,,*66\r\n";

// A binary acknowledgement: the 16-bit sequence through AppendU16, then one result byte. These
// tests send 1 to accept and 0 to refuse.
std::string Ack(uint16_t sequence, uint8_t result) {
    std::string payload;
    AppendU16(payload, sequence);
    payload += static_cast<char>(result);
    return BinaryPacket(kBinaryAck, payload);
}

// The sequence number of a data packet the upload wrote; -1 for anything else.
int SequenceOf(const std::string& written) {
    // A fresh splitter on each call keeps earlier writes out. Anything but exactly one EPO data
    // packet with no text gives -1, including the switch packets, the store query and an empty
    // write.
    PacketSplitter splitter;
    std::string text;
    std::vector<ReceivedPacket> packets;
    splitter.Feed(written.data(), written.size(), text, packets);
    if (packets.size() != 1 || !text.empty() || packets[0].command != kBinaryEpoData) {
        return -1;
    }
    return U16At(packets[0].payload, 0);
}

class EpoUploadTest : public ::testing::Test {
protected:
    // Two sets of EPO-II: 64 records in 22 packets.
    EpoUpload upload{EpoFixture(72, 2), 72, kBaud};
    uint32_t now = 5000;
    std::string shown; // what the upload passed on as text

    std::string Receive(const std::string& bytes) {
        return upload.OnBytes(bytes.data(), bytes.size(), now, shown);
    }
    std::string Wait(uint32_t ms) {
        now += ms;
        return upload.OnTick(now);
    }
    // Starts and waits for the switch: returns the first data packet.
    std::string Begin() {
        EXPECT_EQ(upload.Start(now), kToBinary);
        // One millisecond short of kSwitchMs writes nothing; the first data packet comes at
        // kSwitchMs exactly.
        EXPECT_EQ(Wait(EpoUpload::kSwitchMs - 1), "");
        return Wait(1);
    }
    // Acknowledges every data packet in turn from `sequence`; returns the end packet.
    std::string AckAllFrom(int sequence) {
        std::string written;
        for (; sequence < 22; ++sequence) {
            written = Receive(Ack(static_cast<uint16_t>(sequence), 1));
            // Acknowledging sequence n brings n + 1, and acknowledging 21, the last data packet,
            // brings the end packet.
            EXPECT_EQ(SequenceOf(written), sequence + 1 < 22 ? sequence + 1 : kEpoEndSequence);
        }
        return written;
    }
};

TEST_F(EpoUploadTest, SendsEveryPacketSwitchesBackAndAsksWhatTheModuleHolds) {
    EXPECT_EQ(upload.PacketCount(), 22u);
    EXPECT_EQ(SequenceOf(Begin()), 0);
    // The module goes on sending NMEA between the acknowledgements.
    EXPECT_EQ(SequenceOf(Receive(kLine + Ack(0, 1) + kLine)), 1);
    EXPECT_EQ(shown, kLine + kLine);
    EXPECT_EQ(upload.PacketsAcknowledged(), 1u);
    AckAllFrom(1);
    EXPECT_EQ(upload.CurrentPhase(), EpoUpload::Phase::Ending);
    EXPECT_EQ(Receive(Ack(kEpoEndSequence, 1)), EpoUpload::ToNmeaPacket(kBaud));
    EXPECT_EQ(Wait(EpoUpload::kSwitchMs), kStoreQuery);
    // TOW 21,600 s puts the last set six hours after the first, so the store is valid twelve hours
    // from the fixture hour.
    upload.OnLine(u"$PMTK707,2,2449,0,2449,21600,2449,0,2449,21600*2C");
    EXPECT_EQ(upload.CurrentPhase(), EpoUpload::Phase::Done);
    ASSERT_TRUE(upload.StoreKnown());
    EXPECT_EQ(upload.Store().sets, 2);
    EXPECT_EQ(upload.Store().validUntilUtc, kFixtureHourUtc + 2 * 6 * 3600);
    EXPECT_EQ(upload.Resends(), 0);
    EXPECT_TRUE(upload.Failure().empty());
}

TEST_F(EpoUploadTest, ResendsAPacketWhoseAcknowledgementIsLostSpoiltOrRefused) {
    std::string damaged = Ack(1, 1);
    // Flipping one bit inside the packet spoils it, and the upload answers as it does to a
    // refusal, resending packet 1 at once.
    damaged[8] ^= 0x40;
    Begin();
    Receive(Ack(0, 1));
    // Lost: nothing before the timeout, the same packet at it.
    EXPECT_EQ(Wait(EpoUpload::kAckTimeoutMs - 1), "");
    EXPECT_EQ(SequenceOf(Wait(1)), 1);
    // Spoilt on the line and refused: at once.
    EXPECT_EQ(SequenceOf(Receive(damaged)), 1);
    EXPECT_EQ(SequenceOf(Receive(Ack(1, 0))), 1);
    // One resend at the timeout, one for the spoilt and one for the refused acknowledgement.
    EXPECT_EQ(upload.Resends(), 3);
    EXPECT_EQ(SequenceOf(Receive(Ack(1, 1))), 2);
    EXPECT_EQ(upload.PacketsAcknowledged(), 2u);
}

TEST_F(EpoUploadTest, ALateAcknowledgementCountsOnceAndItsTwinIsIgnored) {
    Begin();
    Receive(Ack(0, 1));
    EXPECT_EQ(SequenceOf(Wait(EpoUpload::kAckTimeoutMs)), 1); // resent
    EXPECT_EQ(SequenceOf(Receive(Ack(1, 1))), 2);             // the first answer, late
    // The resend's own acknowledgement and a stale one for packet 0 write nothing; the count grows
    // again only with packet 2.
    EXPECT_EQ(Receive(Ack(1, 1)), "");                        // the answer to the resend
    EXPECT_EQ(Receive(Ack(0, 1)), "");
    EXPECT_EQ(SequenceOf(Receive(Ack(2, 1))), 3);
    EXPECT_EQ(upload.PacketsAcknowledged(), 3u);
}

TEST_F(EpoUploadTest, GivesUpAfterTheLastTryAndLeavesTheModuleInNmea) {
    Begin();
    Receive(Ack(0, 1));
    // kTries counts the first send, so kTries - 1 timeouts each resend packet 1, and the next
    // timeout gives up and switches back.
    for (int resend = 1; resend < EpoUpload::kTries; ++resend) {
        EXPECT_EQ(SequenceOf(Wait(EpoUpload::kAckTimeoutMs)), 1);
    }
    EXPECT_EQ(Wait(EpoUpload::kAckTimeoutMs), EpoUpload::ToNmeaPacket(kBaud));
    EXPECT_EQ(upload.CurrentPhase(), EpoUpload::Phase::Failed);
    const std::u16string failure = upload.Failure();
    // The message numbers packets from one: sequence 1 is packet 2.
    EXPECT_EQ(std::string(failure.begin(), failure.end()),
              "no acknowledgement for packet 2 after 4 tries");
    EXPECT_EQ(Receive(Ack(1, 1)), "");
    EXPECT_EQ(Wait(EpoUpload::kAckTimeoutMs), "");
}

TEST_F(EpoUploadTest, AFailedEndPacketStillSwitchesBack) {
    Begin();
    AckAllFrom(0);
    // Each refusal of the end packet but the last resends it; the last switches back to NMEA all
    // the same.
    for (int resend = 1; resend < EpoUpload::kTries; ++resend) {
        EXPECT_EQ(SequenceOf(Receive(Ack(kEpoEndSequence, 0))), kEpoEndSequence);
    }
    EXPECT_EQ(Receive(Ack(kEpoEndSequence, 0)), EpoUpload::ToNmeaPacket(kBaud));
    const std::u16string failure = upload.Failure();
    EXPECT_EQ(std::string(failure.begin(), failure.end()),
              "the module refused the data for the end packet after 4 tries");
}

TEST_F(EpoUploadTest, CancelSwitchesBackOnlyWhileTheModuleIsInBinary) {
    // Before the switch has settled, during the packets, and once back in NMEA.
    EXPECT_EQ(upload.Start(now), kToBinary);
    // Cancelling before the switch has settled still writes the switch back, and the switch timer
    // then writes nothing.
    EXPECT_EQ(upload.Cancel(), EpoUpload::ToNmeaPacket(kBaud));
    EXPECT_EQ(upload.CurrentPhase(), EpoUpload::Phase::Cancelled);
    EXPECT_EQ(Wait(EpoUpload::kSwitchMs), "");

    EpoUpload sending{EpoFixture(72, 1), 72, kBaud};
    sending.Start(now);
    sending.OnTick(now + EpoUpload::kSwitchMs);
    EXPECT_EQ(sending.Cancel(), EpoUpload::ToNmeaPacket(kBaud));
    std::string text;
    const std::string late = Ack(0, 1);
    EXPECT_EQ(sending.OnBytes(late.data(), late.size(), now, text), "");

    EpoUpload asking{EpoFixture(72, 1), 72, kBaud};
    asking.Start(now);
    asking.OnTick(now + EpoUpload::kSwitchMs);
    // One set is 11 data packets, sequences 0 to 10, then the end packet, all acknowledged at now.
    for (int sequence = 0; sequence <= 11; ++sequence) {
        const std::string ack = Ack(sequence < 11 ? sequence : kEpoEndSequence, 1);
        asking.OnBytes(ack.data(), ack.size(), now, text);
    }
    // The switch back happened at now, so the query is due by now + kSwitchMs. Cancelling after it
    // writes nothing yet still ends Cancelled.
    EXPECT_EQ(asking.OnTick(now + 2 * EpoUpload::kSwitchMs), kStoreQuery);
    EXPECT_EQ(asking.Cancel(), "");
    EXPECT_EQ(asking.CurrentPhase(), EpoUpload::Phase::Cancelled);
}

TEST_F(EpoUploadTest, EndsWithoutAStoreWhenTheModuleDoesNotSayAndFailsWhenThePortGoes) {
    Begin();
    AckAllFrom(0);
    Receive(Ack(kEpoEndSequence, 1));
    Wait(EpoUpload::kSwitchMs);
    // A $PMTK705 line is not the store reply; once kStoreReplyMs has passed, the upload ends Done
    // without a store and writes nothing.
    upload.OnLine(u"$PMTK705,AXN_5.1.7_3333_17010901,0003,QUECTEL-L80,1.0*2B");
    EXPECT_EQ(Wait(EpoUpload::kStoreReplyMs), "");
    EXPECT_EQ(upload.CurrentPhase(), EpoUpload::Phase::Done);
    EXPECT_FALSE(upload.StoreKnown());

    EpoUpload unplugged{EpoFixture(72, 1), 72, kBaud};
    unplugged.Start(now);
    // The port going right after Start fails the upload; its pending switch tick and a cancel then
    // write nothing.
    unplugged.Lost();
    EXPECT_EQ(unplugged.CurrentPhase(), EpoUpload::Phase::Failed);
    EXPECT_EQ(unplugged.OnTick(now + EpoUpload::kSwitchMs), "");
    EXPECT_EQ(unplugged.Cancel(), "");
}

} // namespace
