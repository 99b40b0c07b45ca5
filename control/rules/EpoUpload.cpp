#include "control/rules/EpoUpload.h"

#include <string>

namespace {

constexpr const char* kToBinarySentence = "$PMTK253,1,0*37\r\n";
constexpr const char* kStoreQuery = "$PMTK607*33\r\n";
constexpr uint8_t kNmeaProtocol = 0;

// Tick counts wrap after 49 days; differences stay right.
bool Reached(uint32_t nowMs, uint32_t deadline) {
    return static_cast<int32_t>(nowMs - deadline) >= 0;
}

std::u16string Numbered(const char16_t* words, size_t number) {
    std::u16string text = words;
    for (const char c : std::to_string(number)) {
        text += static_cast<char16_t>(c);
    }
    return text;
}

} // namespace

EpoUpload::EpoUpload(std::string records, size_t recordBytes, uint32_t baud)
    : records(std::move(records)), recordBytes(recordBytes), baud(baud),
      packetCount((this->records.size() / recordBytes + kRecordsPerPacket - 1) /
                  kRecordsPerPacket) {}

std::string EpoUpload::ToNmeaPacket(uint32_t baud) {
    std::string payload(1, static_cast<char>(kNmeaProtocol));
    AppendU32(payload, baud);
    return BinaryPacket(kBinarySetProtocol, payload);
}

std::string EpoUpload::DataPacket(const std::string& records, size_t recordBytes,
                                  uint16_t sequence) {
    const size_t slotBytes = kRecordsPerPacket * recordBytes;
    std::string payload;
    AppendU16(payload, sequence);
    const size_t from = static_cast<size_t>(sequence) * slotBytes;
    if (sequence != kEpoEndSequence && from < records.size()) {
        payload.append(records, from, slotBytes);
    }
    payload.resize(2 + slotBytes, '\0');
    return BinaryPacket(kBinaryEpoData, payload);
}

uint16_t EpoUpload::CurrentSequence() const {
    return phase == Phase::Ending ? kEpoEndSequence : static_cast<uint16_t>(acknowledged);
}

std::string EpoUpload::Start(uint32_t nowMs) {
    if (packetCount == 0) {
        return Fail(u"no records to send");
    }
    phase = Phase::ToBinary;
    deadline = nowMs + kSwitchMs;
    return kToBinarySentence;
}

std::string EpoUpload::SendCurrent(uint32_t nowMs) {
    ++tries;
    deadline = nowMs + kAckTimeoutMs;
    return DataPacket(records, recordBytes, CurrentSequence());
}

bool EpoUpload::InBinary() const {
    return phase == Phase::ToBinary || phase == Phase::Sending || phase == Phase::Ending;
}

std::string EpoUpload::Fail(std::u16string why) {
    const bool binary = InBinary();
    failure = std::move(why);
    phase = Phase::Failed;
    return binary ? ToNmeaPacket(baud) : std::string();
}

std::string EpoUpload::Retry(uint32_t nowMs, const char16_t* why) {
    if (tries < kTries) {
        ++resends;
        return SendCurrent(nowMs);
    }
    std::u16string words = why;
    words += phase == Phase::Ending ? u" for the end packet"
                                    : Numbered(u" for packet ", acknowledged + 1);
    return Fail(words + Numbered(u" after ", kTries) + u" tries");
}

std::string EpoUpload::Acknowledged(uint32_t nowMs) {
    tries = 0;
    if (phase == Phase::Ending) {
        phase = Phase::ToNmea;
        deadline = nowMs + kSwitchMs;
        return ToNmeaPacket(baud);
    }
    if (++acknowledged == packetCount) {
        phase = Phase::Ending;
    }
    return SendCurrent(nowMs);
}

std::string EpoUpload::OnBytes(const char* data, size_t size, uint32_t nowMs, std::string& text) {
    std::vector<ReceivedPacket> packets;
    splitter.Feed(data, size, text, packets);
    std::string out;
    for (const ReceivedPacket& packet : packets) {
        if (phase != Phase::Sending && phase != Phase::Ending) {
            continue;
        }
        if (packet.damaged) {
            out += Retry(nowMs, u"damaged acknowledgement");
            continue;
        }
        // An acknowledgement of an earlier packet came late: the resend is answered on its own.
        if (packet.command != kBinaryAck || packet.payload.size() < 3 ||
            U16At(packet.payload, 0) != CurrentSequence()) {
            continue;
        }
        out += static_cast<uint8_t>(packet.payload[2]) == kAckSucceeded
                   ? Acknowledged(nowMs)
                   : Retry(nowMs, u"the module refused the data");
    }
    return out;
}

std::string EpoUpload::OnLine(std::u16string_view line) {
    if (phase == Phase::AskingStore && ReadEpoStore(line, store)) {
        storeKnown = true;
        phase = Phase::Done;
    }
    return {};
}

std::string EpoUpload::OnTick(uint32_t nowMs) {
    if (!Reached(nowMs, deadline)) {
        return {};
    }
    switch (phase) {
    case Phase::ToBinary: phase = Phase::Sending; return SendCurrent(nowMs);
    case Phase::Sending:
    case Phase::Ending: return Retry(nowMs, u"no acknowledgement");
    case Phase::ToNmea:
        phase = Phase::AskingStore;
        deadline = nowMs + kStoreReplyMs;
        return kStoreQuery;
    case Phase::AskingStore: phase = Phase::Done; return {};
    default: return {};
    }
}

std::string EpoUpload::Cancel() {
    if (Finished() || phase == Phase::Idle) {
        return {};
    }
    const bool binary = InBinary();
    phase = Phase::Cancelled;
    return binary ? ToNmeaPacket(baud) : std::string();
}

void EpoUpload::Lost() {
    if (!Finished()) {
        failure = u"the port went away";
        phase = Phase::Failed;
    }
}
