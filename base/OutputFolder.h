// Where the program's files go (session recordings, TTFF CSV files, reports): beside the program,
// or, where that folder cannot be written (an install under Program Files, a read-only share), a
// "Stellwen" folder in the user's Documents; and what they are called.
#pragma once

#include <windows.h>

#include <string>

// The folder the program was started from, with its trailing backslash.
std::wstring ProgramFolder();
// first (a folder with its trailing backslash) when a file can be made in it, otherwise
// Documents\Stellwen\; empty when neither can be written.
std::wstring OutputFolder(const std::wstring& first);
// "<kind>_YYYYMMDD_HHMMSS<extension>" for the local time when, as every file the program makes
// is named: "session", ".nmea" gives session_20261213_050021.nmea.
std::wstring TimestampedName(const wchar_t* kind, const SYSTEMTIME& when, const wchar_t* extension);
