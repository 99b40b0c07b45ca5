// The modules' binary protocol, used for orbit uploads: preamble 04 24, the whole packet's length
// (u16 LE), the command (u16 LE), the payload, the XOR of every byte between preamble and
// checksum, end word 0D 0A.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kBinaryAck = 2;           // payload: sequence u16 LE, result u8 (1 = success)
constexpr uint16_t kBinarySetProtocol = 253; // payload: protocol u8 (0 = NMEA), baud u32 LE
constexpr uint16_t kBinaryEpoData = 722;     // payload: sequence u16 LE, three satellite records
constexpr uint16_t kEpoEndSequence = 0xFFFF;
constexpr uint8_t kAckSucceeded = 1;
constexpr size_t kPacketOverhead = 9; // preamble, length, command, checksum, end word
constexpr size_t kMaxPacketBytes = 1024;

// The whole packet around a payload.
std::string BinaryPacket(uint16_t command, const std::string& payload);

struct ReceivedPacket {
    uint16_t command = 0;
    std::string payload;
    bool damaged = false; // framed as a packet, but its checksum is wrong
    size_t textAt = 0;    // how much of the text had come before it
};

// Splits what arrives from the port into packets and everything else (NMEA lines, noise), which
// goes on as text in the order it came. A packet cut off at the end of the bytes waits for the
// rest.
class PacketSplitter {
public:
    void Feed(const char* data, size_t size, std::string& text,
              std::vector<ReceivedPacket>& packets);
    void Clear() { held.clear(); }

private:
    std::string held;
};

// Little-endian fields of payloads.
void AppendU16(std::string& out, uint16_t value);
void AppendU32(std::string& out, uint32_t value);
uint16_t U16At(const std::string& bytes, size_t at);
