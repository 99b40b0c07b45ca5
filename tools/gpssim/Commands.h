// How the simulated module answers a received line: the lines it sends back and what the
// command makes it do.
#pragma once

#include <map>
#include <string>
#include <vector>

// Flag of $PMTK001 per command number; kSilent makes the module answer nothing to that number.
using AckTable = std::map<int, int>;
constexpr int kSilent = -1;

struct Response {
    enum class Action {
        None,
        Restart,
        GpsOnly,
        AidTime,
        AidPosition,
        ClearEpo,
        ToBinary,
        QueryEpo
    };
    Action action = Action::None;
    std::vector<std::string> lines; // with checksum and CR LF
};

// Like a MediaTek module: set commands get $PMTK001,<cmd>,3, unknown numbers flag 1, a bad
// checksum flag 0; restarts and the baud command get no acknowledgement; queries get their data
// reply. An entry in `acks` replaces the answer to its command number. Aiding ($PMTK740, 741)
// and clearing the orbits ($PMTK127) are acknowledged; the switch to the binary protocol
// ($PMTK253,1) answers nothing, and the orbit query ($PMTK607) is answered by the caller, who
// knows what is stored.
Response AnswerLine(const std::string& line, const AckTable& acks);
