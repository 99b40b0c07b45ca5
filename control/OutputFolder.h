// Where the program's files go (session recordings, TTFF CSV files): beside the program, or,
// where that folder cannot be written (an install under Program Files, a read-only share), a
// "Stellwen" folder in the user's Documents.
#pragma once

#include <string>

// The folder with its trailing backslash; empty when neither can be written.
std::wstring OutputFolder();
