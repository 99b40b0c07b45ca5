// Which decoder a line goes to, from the sentence's address field alone.
#pragma once

#include "nmea/SatelliteSystems.h"

#include <cstddef>
#include <cstdint>

enum class Decoder { None, Gga, Rmc, Gns, Gll, Vtg, Zda, Gst, Gsa, Gsv };

struct Route {
    Decoder decoder;
    // Whose numbering a satellite sentence uses; of a fix sentence, whose satellites it counts
    // (Gn: every system's).
    Talker talker;
};

// "$GPGGA,..." names its sentence in its address field, the letters and digits between the "$"
// that starts the line and the first "," or "*"; text elsewhere in the line never does. Some
// receivers start every line with "$$": the sentence starts at the last "$" of the run.
struct Address {
    const char16_t* sentence; // the "$" before the address; the line itself when it has none
    const char16_t* text;
    size_t length; // 0: the line names no sentence
};

// line: zero-terminated.
Address AddressOf(const char16_t* line);

// Formatters after a two-letter talker, one row for every talker; proprietary "$P..." sentences
// by their whole address. Satellite sentences need a talker whose numbering is known.
Route RouteOf(const Address& address);

bool IsPmtk705(const Address& address);

// The receiver's time of day that a GGA, RMC, GNS, GLL or ZDA sentence carries, in milliseconds
// since midnight; false for other sentences and for a time field that is empty or malformed.
bool SentenceTimeOfDay(const Address& address, Decoder decoder, int32_t& milliseconds);
