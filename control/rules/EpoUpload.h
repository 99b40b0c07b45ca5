// An orbit upload as a module takes it: the port switched to the binary protocol, the records in
// numbered packets each waiting for its acknowledgement, the end packet, the switch back to NMEA
// and the question what the module now holds. Driven by the bytes that arrive and the tick count,
// so it needs no port and no clock; what it returns is written to the port as it is.
#pragma once

#include "control/rules/BinaryPacket.h"
#include "control/rules/EpoFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EpoUpload {
public:
    static constexpr size_t kRecordsPerPacket = 3;
    static constexpr uint32_t kAckTimeoutMs = 1000;
    static constexpr int kTries = 4; // a packet goes out at most this often
    // The module needs a moment to change protocols before it reads the next byte right.
    static constexpr uint32_t kSwitchMs = 100;
    static constexpr uint32_t kStoreReplyMs = 2000;

    enum class Phase {
        Idle,
        ToBinary,
        Sending,
        Ending,
        ToNmea,
        AskingStore,
        Done,
        Failed,
        Cancelled
    };

    // records: the whole sets of an EPO file, recordBytes each; baud: the port's rate, which
    // the module keeps when it goes back to NMEA.
    EpoUpload(std::string records, size_t recordBytes, uint32_t baud);

    std::string Start(uint32_t nowMs);
    // Bytes from the port. Everything that is not a packet is appended to `text`, to be shown
    // as the lines it holds; those lines come back through OnLine.
    std::string OnBytes(const char* data, size_t size, uint32_t nowMs, std::string& text);
    std::string OnLine(std::u16string_view line);
    std::string OnTick(uint32_t nowMs);
    // Leaves the module in NMEA mode.
    std::string Cancel();
    // The port went away: nothing more can be sent.
    void Lost();

    Phase CurrentPhase() const { return phase; }
    bool Finished() const { return phase >= Phase::Done; }
    size_t PacketCount() const { return packetCount; }
    size_t PacketsAcknowledged() const { return acknowledged; }
    int Resends() const { return resends; }
    // Why it failed, in words; empty otherwise.
    const std::u16string& Failure() const { return failure; }
    // After Done: whether the module answered $PMTK607, and what it said.
    bool StoreKnown() const { return storeKnown; }
    const EpoStore& Store() const { return store; }

    // The packet that takes the module back to NMEA at `baud`.
    static std::string ToNmeaPacket(uint32_t baud);
    // Data packet `sequence` of the records (zero-padded at the end), or the end packet.
    static std::string DataPacket(const std::string& records, size_t recordBytes,
                                  uint16_t sequence);

private:
    std::string SendCurrent(uint32_t nowMs);
    std::string Retry(uint32_t nowMs, const char16_t* why);
    std::string Acknowledged(uint32_t nowMs);
    std::string Fail(std::u16string why);
    bool InBinary() const;
    uint16_t CurrentSequence() const;

    std::string records;
    size_t recordBytes;
    uint32_t baud;
    size_t packetCount;
    PacketSplitter splitter;
    Phase phase = Phase::Idle;
    size_t acknowledged = 0; // data packets; the current one is the next
    int tries = 0;
    int resends = 0;
    uint32_t deadline = 0;
    std::u16string failure;
    EpoStore store;
    bool storeKnown = false;
};
