// The module's side of an orbit upload in the binary protocol: checks each packet, stores the
// records, acknowledges (or, as told, drops or spoils an acknowledgement), and goes back to NMEA
// on the host's protocol packet. What it stores is what $PMTK707 reports.
#pragma once

#include "control/rules/BinaryPacket.h"

#include <cstdint>
#include <set>
#include <string>

struct EpoHeld {
    int sets = 0;
    uint32_t firstHour = 0; // GPS hours since 1980-01-06 of the first and the last set
    uint32_t lastHour = 0;
};

class EpoIntake {
public:
    // Acknowledgements counted from 1 over the whole run.
    EpoIntake(std::set<long> dropAcks, std::set<long> spoilAcks)
        : dropAcks(std::move(dropAcks)), spoilAcks(std::move(spoilAcks)) {}

    // Bytes that arrived in binary mode; returns the answer to write. `back` turns true when the
    // host switched to NMEA, and `after` then gets the bytes that came after that packet.
    std::string Take(const std::string& bytes, bool& back, std::string& after);

    const EpoHeld& Held() const { return held; }
    void Clear() { held = {}; }
    // "$PMTK707,..." with checksum and CR LF.
    std::string StoreReply() const;

private:
    std::string Answer(const ReceivedPacket& packet);
    std::string Acknowledge(uint16_t sequence, bool success);

    PacketSplitter splitter;
    std::set<long> dropAcks;
    std::set<long> spoilAcks;
    long acksSent = 0;
    uint16_t expected = 0; // the next sequence
    std::set<uint32_t> pendingHours;
    EpoHeld held;
};
