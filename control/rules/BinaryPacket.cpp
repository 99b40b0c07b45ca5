#include "control/rules/BinaryPacket.h"

namespace {

constexpr uint8_t kPreamble0 = 0x04;
constexpr uint8_t kPreamble1 = 0x24;
constexpr size_t kLengthAt = 2;
constexpr size_t kCommandAt = 4;
constexpr size_t kPayloadAt = 6;

uint8_t Byte(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]);
}

uint8_t Checksum(const std::string& bytes, size_t from, size_t end) {
    uint8_t sum = 0;
    for (size_t i = from; i < end; ++i) {
        sum ^= Byte(bytes, i);
    }
    return sum;
}

enum class Scan { Text, Packet, Damaged, NeedMore };

// What the bytes at the start of `bytes` are, and how many of them it takes.
Scan ScanFront(const std::string& bytes, size_t& length) {
    if (Byte(bytes, 0) != kPreamble0) {
        length = bytes.find(static_cast<char>(kPreamble0));
        length = length == std::string::npos ? bytes.size() : length;
        return Scan::Text;
    }
    length = 1;
    if (bytes.size() < kPayloadAt) {
        return bytes.size() < 2 || Byte(bytes, 1) == kPreamble1 ? Scan::NeedMore : Scan::Text;
    }
    const size_t claimed = U16At(bytes, kLengthAt);
    if (Byte(bytes, 1) != kPreamble1 || claimed < kPacketOverhead || claimed > kMaxPacketBytes) {
        return Scan::Text;
    }
    if (bytes.size() < claimed) {
        return Scan::NeedMore;
    }
    if (Byte(bytes, claimed - 2) != '\r' || Byte(bytes, claimed - 1) != '\n') {
        return Scan::Text;
    }
    length = claimed;
    return Checksum(bytes, kLengthAt, claimed - 3) == Byte(bytes, claimed - 3) ? Scan::Packet
                                                                               : Scan::Damaged;
}

} // namespace

void AppendU16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void AppendU32(std::string& out, uint32_t value) {
    AppendU16(out, static_cast<uint16_t>(value & 0xFFFF));
    AppendU16(out, static_cast<uint16_t>(value >> 16));
}

uint16_t U16At(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(Byte(bytes, at) | (Byte(bytes, at + 1) << 8));
}

std::string BinaryPacket(uint16_t command, const std::string& payload) {
    std::string packet{static_cast<char>(kPreamble0), static_cast<char>(kPreamble1)};
    AppendU16(packet, static_cast<uint16_t>(payload.size() + kPacketOverhead));
    AppendU16(packet, command);
    packet += payload;
    packet += static_cast<char>(Checksum(packet, kLengthAt, packet.size()));
    packet += "\r\n";
    return packet;
}

void PacketSplitter::Feed(const char* data, size_t size, std::string& text,
                          std::vector<ReceivedPacket>& packets) {
    held.append(data, size);
    size_t at = 0;
    while (at < held.size()) {
        size_t length = 0;
        const std::string rest = held.substr(at, kMaxPacketBytes);
        const Scan scan = ScanFront(rest, length);
        if (scan == Scan::NeedMore) {
            break;
        }
        if (scan == Scan::Text) {
            text.append(held, at, length);
        } else {
            ReceivedPacket packet;
            packet.command = U16At(rest, kCommandAt);
            packet.payload = rest.substr(kPayloadAt, length - kPacketOverhead);
            packet.damaged = scan == Scan::Damaged;
            packet.textAt = text.size();
            packets.push_back(std::move(packet));
        }
        at += length;
    }
    held.erase(0, at);
}
