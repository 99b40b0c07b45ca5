// The NMEA checksum test that decides a line's colour and whether it is logged.
#pragma once

#include <cstddef>

// line holds len code units, normally "$...*hh\r\n" or "$...*hh\n". The "*" must stand right
// before the two digits and the line end (the LF and any CRs before it; two units without an LF);
// the first character never enters the exclusive-or; the digits accept either case.
bool ChecksumPasses(const char16_t* line, size_t len);
