/*
 * Turns one received line into a Response. AnswerLine first matches two fixed $PSRF151 lines, then
 * reads the digits after $PMTK and answers flag 0 when the checksum is absent or wrong; otherwise
 * it takes ModuleAnswer's lines and action. An AckTable entry for the number then replaces those
 * lines with its own flag or with nothing, and takes back an aiding action that the flag does not
 * confirm.
 */
#include "Commands.h"

#include "Checksum.h"
#include "nmea/Checksum.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr int kInvalidPacket = 0;
constexpr int kUnsupported = 1;
constexpr int kSucceeded = 3;

// Set commands a module takes and acknowledges with flag 3.
constexpr int kSetCommands[] = {127, 161, 183, 184, 185, 220, 223, 225, 286, 300, 301, 313,
                                314, 320, 351, 352, 353, 386, 397, 622, 740, 741, 869};

struct DataReply {
    int command;
    const char* body;
};
// Queries whose answer is a fixed data sentence rather than $PMTK001; the first entry with the
// command wins.
constexpr DataReply kDataReplies[] = {
    {400, "PMTK500,1000,0,0,0,0"},
    {401, "PMTK501,2"},
    {413, "PMTK513,1"},
    {414, "PMTK514,0,1,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0"},
    {605, "PMTK705,STW_SIM_1.4.2_3333_26121200,0001,20261212,1.0"},
};

// The star must stand exactly two characters before the end, and the XOR covers what lies between
// '$' and '*': for "$PMTK605*31", size 11 and star 8 give 8 + 3 == 11, and the XOR is taken over
// "PMTK605".
bool ChecksumMatches(const std::string& line, std::size_t star) {
    return star + 3 == line.size() &&
           ChecksumStates(line[star + 1], line[star + 2],
                          XorOfUnits(std::string_view(line).substr(1, star - 1)));
}

std::string Ack(const std::string& number, int flag) {
    return WithChecksum("PMTK001," + number + "," + std::to_string(flag));
}

bool IsSetCommand(int command) {
    for (const int known : kSetCommands) {
        if (known == command) {
            return true;
        }
    }
    return false;
}

// What the module sends of itself, before any choice made with --ack.
Response ModuleAnswer(const std::string& line, int command, const std::string& number) {
    Response answer;
    switch (command) {
    // Restarts answer $PMTK010,001 and return at once, so no $PMTK001 follows.
    case 101:
    case 102:
    case 103:
    case 104:
        answer.action = Response::Action::Restart;
        answer.lines.push_back(WithChecksum("PMTK010,001"));
        return answer;
    case 251: return answer;
    case 253:
        // Only the form with protocol 1 switches to binary and answers nothing; any other 253 line
        // falls through to the generic acknowledgement.
        if (line.compare(0, 11, "$PMTK253,1,") == 0) {
            answer.action = Response::Action::ToBinary;
            return answer;
        }
        break;
    case 607: answer.action = Response::Action::QueryEpo; return answer;
    // These set an action and break rather than return, so they still get the generic
    // acknowledgement below, with flag 3 because their numbers are in kSetCommands.
    case 127: answer.action = Response::Action::ClearEpo; break;
    case 740: answer.action = Response::Action::AidTime; break;
    case 741: answer.action = Response::Action::AidPosition; break;
    default: break;
    }
    // The whole line, checksum included, must match; any other 353 line gets only a plain flag-3
    // acknowledgement.
    if (line == "$PMTK353,1,0,0,0,0*2A") {
        answer.action = Response::Action::GpsOnly;
        answer.lines.push_back(WithChecksum("PMTK001,353,3,1,0,0,0,0,1"));
        return answer;
    }
    for (const DataReply& reply : kDataReplies) {
        if (reply.command == command) {
            answer.lines.push_back(WithChecksum(reply.body));
            return answer;
        }
    }
    answer.lines.push_back(Ack(number, IsSetCommand(command) ? kSucceeded : kUnsupported));
    return answer;
}

} // namespace

Response AnswerLine(const std::string& line, const AckTable& acks) {
    Response answer;
    if (line == "$PSRF151,01*0F") {
        answer.lines.push_back(WithChecksum("PSRF151,WAAS Enable"));
        return answer;
    }
    if (line == "$PSRF151,00*0E") {
        answer.lines.push_back(WithChecksum("PSRF151,WAAS Disable"));
        return answer;
    }
    const std::string prefix = "$PMTK";
    std::size_t digits = prefix.size();
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
        ++digits;
    }
    if (line.compare(0, prefix.size(), prefix) != 0 || digits == prefix.size()) {
        return answer;
    }
    // The digits are kept as received for the echo, so "$PMTK0220,..." is acknowledged as
    // "PMTK001,0220,3" although atoi gives 220.
    const std::string number = line.substr(prefix.size(), digits - prefix.size());
    const int command = std::atoi(number.c_str());
    const std::size_t star = line.rfind('*');
    if (star == std::string::npos || !ChecksumMatches(line, star)) {
        answer.lines.push_back(Ack(number, kInvalidPacket));
        return answer;
    }
    answer = ModuleAnswer(line, command, number);
    const auto chosen = acks.find(command);
    if (chosen != acks.end()) {
        answer.lines.clear();
        // Aiding the module says it did not take has no effect.
        const bool aiding = answer.action == Response::Action::AidTime ||
                            answer.action == Response::Action::AidPosition ||
                            answer.action == Response::Action::ClearEpo;
        // A flag other than 3 undoes aiding and clearing, but a Restart, GpsOnly, ToBinary or
        // QueryEpo action still stands.
        if (aiding && chosen->second != kSucceeded) {
            answer.action = Response::Action::None;
        }
        if (chosen->second != kSilent) {
            answer.lines.push_back(Ack(number, chosen->second));
        }
    }
    return answer;
}
