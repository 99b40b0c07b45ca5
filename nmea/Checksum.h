// The NMEA checksum test that decides a line's colour and whether it is logged.
#pragma once

#include <cstddef>

// line holds len code units, normally "$...*hh\r\n". The "*" must stand at len - 5; the first
// character never enters the exclusive-or; the digits accept either case.
bool ChecksumPasses(const char16_t* line, size_t len);
