// The NMEA frame around a sentence body.
#pragma once

#include <string>

// "$body*hh\r\n", hh the XOR of the body's bytes in two upper-case hex digits.
std::string WithChecksum(const std::string& body);
