// The restarts a module takes, one row each in UM_RESTART's wParam order: the name shown, the
// name in a time-to-first-fix CSV file, and the command body in each dialect.
#pragma once

#include <cstddef>

struct RestartKind {
    const char16_t* name;
    const char* csvName;
    const char16_t* pmtk;
    const char16_t* pair; // Airoha modules
};

constexpr RestartKind kRestartKinds[] = {
    {u"Hot", "hot", u"PMTK101", u"PAIR004"},
    {u"Warm", "warm", u"PMTK102", u"PAIR005"},
    {u"Cold", "cold", u"PMTK103", u"PAIR006"},
    {u"Full Cold", "full cold", u"PMTK104", u"PAIR007"},
};
constexpr size_t kColdRestart = 2;
constexpr size_t kFullColdRestart = 3; // also clears the settings, as the panel's factory reset
