/*
 * Tests Receiver's NMEA output and fix timing. Modern multi-system epochs are checked for sentence
 * order, checksums, one GSA per system and complete GSV groups. The other tests cover fix delays
 * after restarts and aiding, the scatter pattern, GPS-only output and the C/N0 offset. The helpers
 * split a sentence into fields, recompute its checksum and pick sentences by type. Every receiver
 * is built with the same start value, so epochs are comparable across receivers.
 */
#include "Receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <sstream>

namespace {

// Epochs asked for at kFixDelay + 1 fall after the first fix.
constexpr double kFixDelay = 6;

// Takes the text between '$' and '*'. If no '*' is found, the substring runs to the end.
std::vector<std::string> Fields(const std::string& sentence) {
    const std::string body = sentence.substr(1, sentence.find('*') - 1);
    std::vector<std::string> fields;
    std::stringstream stream(body);
    std::string field;
    while (std::getline(stream, field, ',')) {
        fields.push_back(field);
    }
    // getline yields no field after a trailing comma, so it is added back: a body of "A,B," gives
    // {"A", "B", ""}.
    if (!body.empty() && body.back() == ',') {
        fields.push_back("");
    }
    return fields;
}

// XOR of every byte between '$' and '*', written as two upper-case hex digits, which must be
// followed by CRLF.
bool ChecksumValid(const std::string& sentence) {
    const size_t star = sentence.find('*');
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) {
        sum ^= static_cast<unsigned char>(sentence[i]);
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return sentence.compare(star + 1, 2, hex) == 0 && sentence.compare(star + 3, 2, "\r\n") == 0;
}

std::vector<std::string> ModernEpoch(double seconds, bool gpsOnly = false) {
    Receiver receiver(kFixDelay, 1797062400);
    receiver.SetModern(true);
    receiver.SetGpsOnly(gpsOnly);
    return receiver.Epoch(seconds);
}

// Characters 3 to 5 hold the sentence type, after '$' and the two-letter talker.
std::vector<std::string> Named(const std::vector<std::string>& epoch, const std::string& type) {
    std::vector<std::string> found;
    for (const std::string& sentence : epoch) {
        if (sentence.compare(3, 3, type) == 0) {
            found.push_back(sentence);
        }
    }
    return found;
}

TEST(ModernReceiver, EpochOrderAndChecksums) {
    const std::vector<std::string> epoch = ModernEpoch(kFixDelay + 1);
    ASSERT_GT(epoch.size(), 2u);
    EXPECT_EQ(epoch[0].substr(0, 6), "$GNGGA");
    EXPECT_EQ(epoch[1].substr(0, 6), "$GNRMC");
    // GSA of every system before any GSV.
    EXPECT_EQ(epoch[2].substr(0, 6), "$GNGSA");
    // GGA and RMC come first, then the six GSA at positions 2 to 7, so position 8 is the first
    // GSV.
    EXPECT_EQ(epoch[8].substr(3, 3), "GSV");
    for (const std::string& sentence : epoch) {
        EXPECT_TRUE(ChecksumValid(sentence)) << sentence;
    }

    Receiver rmcFirst(kFixDelay, 1797062400);
    rmcFirst.SetModern(true);
    rmcFirst.SetRmcFirst(true);
    const std::vector<std::string> swapped = rmcFirst.Epoch(kFixDelay + 1);
    // SetRmcFirst only swaps the first two sentences; they are otherwise identical to the plain
    // epoch's.
    EXPECT_EQ(swapped[0], epoch[1]);
    EXPECT_EQ(swapped[1], epoch[0]);
}

TEST(ModernReceiver, GsaPerSystemWithItsId) {
    const std::vector<std::string> gsa = Named(ModernEpoch(kFixDelay + 1), "GSA");
    ASSERT_EQ(gsa.size(), 6u);
    for (size_t i = 0; i < gsa.size(); ++i) {
        const std::vector<std::string> fields = Fields(gsa[i]);
        // Field 2 is the fix mode (3 once fixed); field 18 is the system ID, which runs 1 to 6 in
        // emission order.
        ASSERT_EQ(fields.size(), 19u) << gsa[i];
        EXPECT_EQ(fields[18], std::to_string(i + 1)) << gsa[i];
        EXPECT_EQ(fields[2], "3") << gsa[i];
    }
}

// Each (talker, signal) is a complete group: its own count, numbered messages, as many
// satellite entries as the count says, the signal ID last.
TEST(ModernReceiver, GsvGroupsPerTalkerAndSignal) {
    struct Group {
        int messages = 0;
        int seen = 0;
        int count = 0;
        int entries = 0;
    };
    std::map<std::string, Group> groups;
    std::vector<std::string> order;
    std::set<std::string> satellites;
    for (const std::string& sentence : Named(ModernEpoch(kFixDelay + 1), "GSV")) {
        const std::vector<std::string> fields = Fields(sentence);
        // A GSV has four header fields, four per satellite and the signal ID, so the count less
        // five is a multiple of four.
        ASSERT_EQ((fields.size() - 5) % 4, 0u) << sentence;
        // The key is the talker plus the signal ID, such as "GP1".
        const std::string key = fields[0].substr(0, 2) + fields.back();
        if (groups.find(key) == groups.end()) {
            order.push_back(key);
        }
        Group& group = groups[key];
        ++group.seen;
        EXPECT_EQ(std::stoi(fields[2]), group.seen) << sentence;
        group.messages = std::stoi(fields[1]);
        group.count = std::stoi(fields[3]);
        // Four satellites to a message, the remainder in the last.
        EXPECT_EQ(static_cast<int>((fields.size() - 5) / 4),
                  std::min(4, group.count - 4 * (group.seen - 1)))
            << sentence;
        // Steps through the satellite blocks and stops before the signal ID. fields[i] is the
        // satellite number and fields[i + 3] its C/N0.
        for (size_t i = 4; i + 1 < fields.size(); i += 4) {
            ++group.entries;
            satellites.insert(fields[0].substr(0, 2) + fields[i]);
            EXPECT_FALSE(fields[i + 3].empty()) << "tracked after the fix: " << sentence;
        }
    }
    // The order in which groups first appear in the epoch.
    const std::vector<std::string> expected{"GP1", "GP8", "GL1", "GA7", "GA1",
                                            "GB1", "GB5", "GQ1", "GQ8", "GI1"};
    EXPECT_EQ(order, expected);
    for (const auto& [key, group] : groups) {
        EXPECT_EQ(group.seen, group.messages) << key;
        // The message total is the count divided by four, rounded up, and never less than 1. A
        // count of 9 needs 3 messages; a count of 0 still needs 1.
        EXPECT_EQ(group.messages, std::max(1, (group.count + 3) / 4)) << key;
        EXPECT_EQ(group.entries, group.count) << key;
    }
    // Distinct talker-and-satellite pairs across all groups.
    EXPECT_GE(satellites.size(), 40u);
}

TEST(ModernReceiver, NoFixSentencesUntilTheDelayAfterARestart) {
    Receiver receiver(kFixDelay, 1797062400);
    receiver.SetModern(true);
    ASSERT_TRUE(receiver.HasFix(19));
    // The second argument sets this start's delay: restarting at 20 with 4 brings the fix at 24,
    // as the cases show.
    receiver.Restart(20, 4);
    struct Case {
        double seconds;
        const char* rmcStatus;
        const char* rmcMode;
        const char* gsaMode;
    };
    for (const Case& c : {Case{23.9, "V", "N", "1"}, Case{24, "A", "A", "3"}}) {
        const std::vector<std::string> epoch = receiver.Epoch(c.seconds);
        const std::vector<std::string> rmc = Fields(Named(epoch, "RMC").at(0));
        ASSERT_EQ(rmc.size(), 14u);
        EXPECT_EQ(rmc[2], c.rmcStatus) << c.seconds;
        EXPECT_EQ(rmc[12], c.rmcMode) << c.seconds;
        // Field 13 stays "V" both before and after the fix.
        EXPECT_EQ(rmc[13], "V") << c.seconds;
        for (const std::string& gsa : Named(epoch, "GSA")) {
            EXPECT_EQ(Fields(gsa)[2], c.gsaMode) << c.seconds;
        }
    }
}

TEST(Receiver, FixDelayPerCommandedRestartTheLastOneRepeating) {
    Receiver receiver(kFixDelay, 1797062400);
    // Each commanded restart takes the next delay from the list. Once the list is used up the last
    // entry repeats, so the restart at 70 again waits 5 s.
    receiver.SetFixAfter({4, 6, 5});
    for (const auto& [restart, delay] :
         {std::pair{10.0, 4.0}, std::pair{30.0, 6.0}, std::pair{50.0, 5.0}, std::pair{70.0, 5.0}}) {
        receiver.CommandedRestart(restart);
        EXPECT_FALSE(receiver.HasFix(restart + delay - 0.1)) << restart;
        EXPECT_TRUE(receiver.HasFix(restart + delay)) << restart;
    }

    Receiver withoutList(kFixDelay, 1797062400);
    withoutList.CommandedRestart(10);
    // With no list, the constructor's delay applies.
    EXPECT_FALSE(withoutList.HasFix(10 + kFixDelay - 0.1));
    EXPECT_TRUE(withoutList.HasFix(10 + kFixDelay));
}

TEST(Receiver, AidingBringsTheFixForwardUntilTheNextStart) {
    // 30 s unaided; time saves 4 s, a position 6 s more, orbits valid at the moment 15 s.
    const long long start = 1797062400;
    struct Case {
        const char* name;
        bool time;
        bool position;
        long long orbitsFrom; // relative to the start; orbits held for 6 h from then
        double delay;
    };
    // Position aiding alone yields 20 s, so it earns the time gain as well: 30 − 4 − 6. With
    // everything, 30 − 4 − 6 − 15 = 5. Orbits help only when their window covers the restart at 10
    // s.
    const Case cases[] = {
        {"none", false, false, -1, 30},
        {"time", true, false, -1, 26},
        {"time and position", false, true, -1, 20},
        {"orbits", false, false, -3600, 15},
        {"all", true, true, -3600, 5},
        {"orbits run out", false, false, -6 * 3600 - 5, 30},
        {"orbits not yet valid", false, false, 3600, 30},
    };
    for (const Case& c : cases) {
        Receiver receiver(30, start);
        receiver.SetAidGains({4, 6, 15});
        receiver.CommandedRestart(10);
        if (c.time) {
            receiver.AidTime();
        }
        if (c.position) {
            receiver.AidPosition();
        }
        if (c.orbitsFrom != -1) {
            receiver.HoldOrbits(start + c.orbitsFrom, start + c.orbitsFrom + 6 * 3600);
        }
        EXPECT_FALSE(receiver.HasFix(10 + c.delay - 0.1)) << c.name;
        EXPECT_TRUE(receiver.HasFix(10 + c.delay)) << c.name;
        // The next start forgets time and position, not the orbits.
        receiver.CommandedRestart(100);
        // Only the orbit window held from 1 h before the start still covers 100 s. The expired and
        // not-yet-valid windows leave the full 30 s.
        EXPECT_EQ(receiver.FixDelay(100), c.orbitsFrom == -3600 ? 15 : 30) << c.name;
    }
    Receiver greedy(6, start);
    greedy.SetAidGains({10, 10, 10});
    greedy.AidPosition();
    // The gains exceed the 6 s delay, and the result is held at a floor of 1 s.
    EXPECT_EQ(greedy.FixDelay(0), 1);
}

TEST(ModernReceiver, GpsOnlyDropsTheOtherSystems) {
    const std::vector<std::string> epoch = ModernEpoch(kFixDelay + 1, true);
    EXPECT_EQ(Named(epoch, "GSA").size(), 1u);
    for (const std::string& gsv : Named(epoch, "GSV")) {
        EXPECT_EQ(gsv.substr(0, 3), "$GP") << gsv;
    }
}

// The scattered fixes against WGS-84 offsets worked out apart from the simulator: 1 m north is
// 0.000539 minute of latitude at 52.52 N, 4 m east 0.003536 minute of longitude.
TEST(ScatteredReceiver, FixesGoRoundTheKnownPatternFromEachStart) {
    Receiver receiver(2, 1797062400);
    receiver.SetScatter(true);
    const auto gga = [&](double seconds) { return Named(receiver.Epoch(seconds), "GGA").at(0); };
    // Before the first fix, GGA carries empty position fields and quality 0, so no offset is
    // applied.
    EXPECT_NE(gga(0).find(",,,,0,0,"), std::string::npos) << "no fix yet, no offset taken";
    struct Case {
        int fix;
        const char* position;
    };
    // Fix numbers count from the first fix at 2 s. The pattern repeats every 20 fixes: fix 20
    // matches fix 0. Heights sit 0.5 m above or below 48.2.
    const Case cases[] = {
        {0, "5231.200539,N,01324.300000,E,1,20,0.95,48.7,"},  // 1 m north, 0.5 m up
        {18, "5231.200000,N,01324.303536,E,1,20,0.95,48.7,"}, // 4 m east
        {19, "5231.200000,N,01324.296464,E,1,20,0.95,47.7,"}, // 4 m west, 0.5 m down
        {20, "5231.200539,N,01324.300000,E,1,20,0.95,48.7,"}, // the cycle again
    };
    int fix = 0;
    for (const Case& c : cases) {
        std::string sentence;
        // Every second is requested in turn, carrying on from where the previous case stopped, so
        // each fix in the sequence is produced.
        for (; fix <= c.fix; ++fix) {
            sentence = gga(2 + fix);
        }
        EXPECT_NE(sentence.find(c.position), std::string::npos) << c.fix << ": " << sentence;
    }
    const std::string rmc = Named(receiver.Epoch(30), "RMC").at(0);
    // Speed over ground stays 0.00 while the position scatters.
    EXPECT_NE(rmc.find(",E,0.00,"), std::string::npos) << "it stands still: " << rmc;
    receiver.Restart(40);
    // After Restart(40) the fix comes 2 s later, back at the pattern's first offset.
    EXPECT_NE(gga(42).find("5231.200539,N,01324.300000,E"), std::string::npos)
        << "a start begins the pattern again";
}

} // namespace

namespace {

// The C/N0 fields (every fourth after the count) of an epoch's GSV lines, in order.
std::vector<int> Cn0Fields(const std::vector<std::string>& epoch) {
    std::vector<int> values;
    for (const std::string& gsv : Named(epoch, "GSV")) {
        std::vector<std::string> fields;
        std::string field;
        // Splits up to '*' and keeps empty fields. fields[0] is the address, and the C/N0 of each
        // block sits at index 7, 11 and so on. The loop never reaches the trailing signal ID.
        for (const char c : gsv.substr(0, gsv.find('*'))) {
            if (c == ',') {
                fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        fields.push_back(field);
        for (size_t i = 7; i < fields.size(); i += 4) {
            // An empty C/N0 counts as 0, which the later check against 0 catches.
            values.push_back(fields[i].empty() ? 0 : std::stoi(fields[i]));
        }
    }
    return values;
}

} // namespace

// A second module on the same sky: every C/N0 the offset apart, within 1 to 99, none dropped.
TEST(ModernReceiver, Cn0OffsetMovesEverySignal) {
    for (const int offset : {3, -50, 90}) {
        Receiver plain(kFixDelay, 1797062400);
        Receiver shifted(kFixDelay, 1797062400);
        plain.SetModern(true);
        shifted.SetModern(true);
        shifted.SetCn0Offset(offset);
        const std::vector<int> before = Cn0Fields(plain.Epoch(30));
        const std::vector<int> after = Cn0Fields(shifted.Epoch(30));
        ASSERT_EQ(before.size(), after.size());
        ASSERT_FALSE(before.empty());
        for (size_t i = 0; i < before.size(); ++i) {
            // Every unshifted signal must carry a C/N0, so none can drop out of the comparison.
            ASSERT_GT(before[i], 0) << i;
            // Shifted values are clamped to 1..99: a C/N0 of 30 with offset −50 gives 1, and with
            // offset 90 gives 99.
            EXPECT_EQ(after[i], std::clamp(before[i] + offset, 1, 99)) << offset << " " << i;
        }
    }
}
