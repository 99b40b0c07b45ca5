// The simulated module's side of an orbit upload, driven by the program's own upload rules: whole
// uploads with acknowledgements dropped and spoilt, and the module's checks of each packet.
#include "EpoFixture.h"
#include "EpoIntake.h"
#include "control/rules/EpoUpload.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// kBaud goes to EpoUpload and to ToNmeaPacket; kTickMs is the clock step, taken only when neither
// side has bytes to send.
constexpr uint32_t kBaud = 115200;
constexpr uint32_t kTickMs = 10;

// store is what the upload made of the module's PMTK707 reply, held is what the module itself
// kept, so the two can be compared.
struct Outcome {
    EpoUpload::Phase phase;
    int resends;
    EpoHeld held;
    EpoStore store;
};

// The upload against the module until it ends, the module answering at once and the clock moving
// on only while nobody has anything to say.
Outcome Upload(const std::string& file, size_t recordBytes, std::set<long> drop,
               std::set<long> spoil) {
    EpoUpload upload(file, recordBytes, kBaud);
    EpoIntake module(std::move(drop), std::move(spoil));
    // Which protocol the module speaks; it starts in NMEA until the exact PMTK253 sentence is
    // seen.
    bool binary = false;
    uint32_t now = 0;
    std::string toModule = upload.Start(now);
    // The step cap ends an upload that never reaches Finished, so a stuck exchange fails its
    // checks instead of hanging.
    for (int step = 0; step < 100000 && !upload.Finished(); ++step) {
        std::string toHost;
        if (binary) {
            bool back = false;
            std::string after;
            // back turns true on the packet that returns the module to NMEA, which ends binary
            // handling from the next step.
            toHost = module.Take(toModule, back, after);
            binary = !back;
        } else if (toModule == "$PMTK253,1,0*37\r\n") {
            binary = true;
        } else if (toModule == "$PMTK607*33\r\n") {
            const std::string reply = module.StoreReply();
            // Each byte of the reply is widened on its own to a UTF-16 unit, which suffices for
            // the ASCII sentence.
            upload.OnLine(std::u16string(reply.begin(), reply.end()));
        }
        std::string text;
        toModule = upload.OnBytes(toHost.data(), toHost.size(), now, text);
        // Time moves only when both directions are silent, so acknowledgements arrive at once and
        // only waits for lost ones cost ticks.
        if (toModule.empty() && toHost.empty()) {
            now += kTickMs;
            toModule = upload.OnTick(now);
        }
    }
    return {upload.CurrentPhase(), upload.Resends(), module.Held(), upload.Store()};
}

TEST(EpoIntake, TakesAWholeUploadOfEitherLayoutAndReportsItInPmtk707) {
    // Both record layouts are tried. The three fixture sets run from kFixtureHour to 12 h later,
    // so the store is valid until 18 h after the first.
    for (const size_t recordBytes : {size_t{60}, size_t{72}}) {
        const Outcome outcome = Upload(EpoFixture(recordBytes, 3), recordBytes, {}, {});
        EXPECT_EQ(outcome.phase, EpoUpload::Phase::Done) << recordBytes;
        EXPECT_EQ(outcome.resends, 0);
        EXPECT_EQ(outcome.held.sets, 3);
        EXPECT_EQ(outcome.held.firstHour, kFixtureHour);
        EXPECT_EQ(outcome.held.lastHour, kFixtureHour + 12);
        EXPECT_EQ(outcome.store.sets, 3);
        EXPECT_EQ(outcome.store.firstUtc, kFixtureHourUtc);
        EXPECT_EQ(outcome.store.validUntilUtc, kFixtureHourUtc + 18 * 3600);
    }
}

TEST(EpoIntake, DroppedAndSpoiltAcknowledgementsCostAResendEach) {
    struct Case {
        const char* name;
        std::set<long> drop;
        std::set<long> spoil;
        int resends;
    };
    // drop and spoil number the module's acknowledgements in the order sent, resends included. In
    // the last case ack 5 is lost, the ack of its resend (6) is spoilt, and the spoilt 9 costs a
    // third resend.
    const Case cases[] = {
        {"third dropped", {3}, {}, 1},
        {"second spoilt", {}, {2}, 1},
        {"end packet's dropped", {12}, {}, 1},
        {"one of each, and the resend's spoilt too", {5}, {6, 9}, 3},
    };
    for (const Case& c : cases) {
        // One set: 11 data packets and the end packet.
        const Outcome outcome = Upload(EpoFixture(72, 1), 72, c.drop, c.spoil);
        EXPECT_EQ(outcome.phase, EpoUpload::Phase::Done) << c.name;
        EXPECT_EQ(outcome.resends, c.resends) << c.name;
        EXPECT_EQ(outcome.held.sets, 1) << c.name;
    }
    // Four acknowledgements lost in a row end the upload in Failed, with nothing held.
    const Outcome lost = Upload(EpoFixture(72, 1), 72, {2, 3, 4, 5}, {});
    EXPECT_EQ(lost.phase, EpoUpload::Phase::Failed);
    EXPECT_EQ(lost.held.sets, 0);
}

struct Answer {
    std::string bytes;
    bool back = false;
    std::string after;
};

Answer Feed(EpoIntake& module, const std::string& bytes) {
    Answer answer;
    answer.bytes = module.Take(bytes, answer.back, answer.after);
    return answer;
}

// The ack payload is the 16-bit sequence followed by one byte, 1 for taken and 0 for refused.
std::string Ack(uint16_t sequence, bool success) {
    std::string payload;
    AppendU16(payload, sequence);
    payload += static_cast<char>(success ? 1 : 0);
    return BinaryPacket(kBinaryAck, payload);
}

TEST(EpoIntake, ChecksEachPacketAndGoesBackToNmeaOnTheProtocolPacket) {
    const std::string records = EpoFixture(72, 1);
    EpoIntake module({}, {});
    // A first packet numbered 1 is refused, and a repeat of packet 0 is acknowledged again rather
    // than refused.
    EXPECT_EQ(Feed(module, EpoUpload::DataPacket(records, 72, 1)).bytes, Ack(1, false)); // not 0
    EXPECT_EQ(Feed(module, EpoUpload::DataPacket(records, 72, 0)).bytes, Ack(0, true));
    EXPECT_EQ(Feed(module, EpoUpload::DataPacket(records, 72, 0)).bytes, Ack(0, true)); // again
    std::string damaged = EpoUpload::DataPacket(records, 72, 1);
    damaged[100] ^= 1;
    // A packet with one flipped byte gets no answer at all, not a refusal.
    EXPECT_EQ(Feed(module, damaged).bytes, "");
    std::string shortPayload(2 + 100, '\0');
    // Setting the first payload byte to 1 makes the sequence read as 1, as the expected Ack(1,
    // false) shows. The 100 bytes after it are refused.
    shortPayload[0] = 1;
    EXPECT_EQ(Feed(module, BinaryPacket(kBinaryEpoData, shortPayload)).bytes, Ack(1, false));
    EXPECT_EQ(Feed(module, EpoUpload::DataPacket(records, 72, 1)).bytes, Ack(1, true));

    // Bytes that follow the protocol packet in the same chunk come back in after, for the caller
    // to handle as NMEA.
    const Answer back = Feed(module, EpoUpload::ToNmeaPacket(kBaud) + "$PMTK607*33\r\n");
    EXPECT_TRUE(back.back);
    EXPECT_EQ(back.after, "$PMTK607*33\r\n");
    // No end packet came: what was sent is not taken.
    EXPECT_EQ(module.StoreReply(), "$PMTK707,0,0,0,0,0,0,0,0,0*2E\r\n");
}

} // namespace
