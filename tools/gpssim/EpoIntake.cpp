/*
 * Plays the module's side of a binary orbit upload. Take splits arriving bytes into packets and
 * hands each one to Answer until the host switches back to NMEA. Answer accepts data packets only
 * in sequence order, gathers the hour of every non-empty record into pendingHours, and on the end
 * sequence copies their count and range into held, which StoreReply reports. Acknowledge counts
 * every acknowledgement and drops or spoils those whose count is listed.
 */
#include "EpoIntake.h"

#include "Checksum.h"
#include "control/rules/EpoUpload.h"

#include <vector>

namespace {

constexpr size_t kRecordsPerPacket = EpoUpload::kRecordsPerPacket;
constexpr uint32_t kHoursPerWeek = 168;

bool AllZero(const std::string& bytes, size_t from, size_t size) {
    for (size_t i = from; i < from + size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// Little-endian 24-bit hour from a record's first three bytes: 0x10, 0x27, 0x00 gives 10000.
uint32_t HourAt(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16);
}

// Hour 400000 gives week 2380 (2380 × 168 = 399840) and 160 × 3600 = 576000 seconds, so the result
// is "2380,576000".
std::string WeekAndTime(uint32_t hour) {
    return std::to_string(hour / kHoursPerWeek) + "," + std::to_string(hour % kHoursPerWeek * 3600);
}

} // namespace

std::string EpoIntake::Acknowledge(uint16_t sequence, bool success) {
    ++acksSent;
    // The count rises before the check, so a dropped acknowledgement still uses up its number.
    if (dropAcks.count(acksSent) != 0) {
        return {};
    }
    std::string payload;
    AppendU16(payload, sequence);
    payload += static_cast<char>(success ? kAckSucceeded : 0);
    std::string ack = BinaryPacket(kBinaryAck, payload);
    if (spoilAcks.count(acksSent) != 0) {
        ack[ack.size() - 3] ^= 0x5A; // the checksum, as a bit error on the line would
    }
    return ack;
}

std::string EpoIntake::Answer(const ReceivedPacket& packet) {
    // A damaged packet is not answered: the host hears nothing and sends it again.
    if (packet.damaged || packet.command != kBinaryEpoData || packet.payload.size() < 2) {
        return {};
    }
    const uint16_t sequence = U16At(packet.payload, 0);
    // This is integer division, so a payload a few bytes off yields the same record size and is
    // then caught by the exact-length test.
    const size_t recordBytes = (packet.payload.size() - 2) / kRecordsPerPacket;
    if ((recordBytes != kEpoRecordBytes && recordBytes != kEpoIIRecordBytes) ||
        packet.payload.size() != 2 + kRecordsPerPacket * recordBytes) {
        return Acknowledge(sequence, false);
    }
    // pendingHours is kept until the next sequence 0, and the sorted set gives held its smallest
    // and largest hour.
    if (sequence == kEpoEndSequence) {
        held = {static_cast<int>(pendingHours.size()),
                pendingHours.empty() ? 0 : *pendingHours.begin(),
                pendingHours.empty() ? 0 : *pendingHours.rbegin()};
        expected = 0;
        return Acknowledge(sequence, true);
    }
    // The last packet again: its acknowledgement was lost on the way.
    if (sequence + 1 == expected) {
        return Acknowledge(sequence, true);
    }
    if (sequence != expected) {
        return Acknowledge(sequence, false);
    }
    // A new upload starts at sequence 0 and discards whatever a broken earlier one left.
    if (sequence == 0) {
        pendingHours.clear();
    }
    for (size_t at = 2; at < packet.payload.size(); at += recordBytes) {
        // All-zero records are empty slots and are skipped; the set keeps each hour only once.
        if (!AllZero(packet.payload, at, recordBytes)) {
            pendingHours.insert(HourAt(packet.payload, at));
        }
    }
    ++expected;
    return Acknowledge(sequence, true);
}

std::string EpoIntake::Take(const std::string& bytes, bool& back, std::string& after) {
    std::string text;
    std::vector<ReceivedPacket> packets;
    splitter.Feed(bytes.data(), bytes.size(), text, packets);
    std::string answer;
    for (const ReceivedPacket& packet : packets) {
        // Packets after the switch go unanswered and the splitter is emptied; `after` receives the
        // text from that packet's position on, for the NMEA side to read.
        if (!packet.damaged && packet.command == kBinarySetProtocol && !packet.payload.empty() &&
            packet.payload[0] == 0) {
            back = true;
            after = text.substr(packet.textAt);
            splitter.Clear();
            return answer;
        }
        answer += Answer(packet);
    }
    return answer;
}

std::string EpoIntake::StoreReply() const {
    // With no sets held, every field is 0; otherwise the first-last pair appears twice.
    if (held.sets == 0) {
        return WithChecksum("PMTK707,0,0,0,0,0,0,0,0,0");
    }
    const std::string first = WeekAndTime(held.firstHour);
    const std::string last = WeekAndTime(held.lastHour);
    return WithChecksum("PMTK707," + std::to_string(held.sets) + "," + first + "," + last + "," +
                        first + "," + last);
}
