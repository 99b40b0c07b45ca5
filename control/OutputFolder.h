// Where the program's files go (session recordings, TTFF CSV files): beside the program, or,
// where that folder cannot be written (an install under Program Files, a read-only share), a
// "Stellwen" folder in the user's Documents.
#pragma once

#include <string>

// The folder the program was started from, with its trailing backslash.
std::wstring ProgramFolder();
// first (a folder with its trailing backslash) when a file can be made in it, otherwise
// Documents\Stellwen\; empty when neither can be written.
std::wstring OutputFolder(const std::wstring& first);
