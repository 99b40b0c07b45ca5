// What a received line with a right checksum tells the Receiver window, read in one pass over its
// leading fields: the command it answers, what it says about the fix, and the module's dialect.
#pragma once

#include "control/rules/CommandText.h"
#include "control/rules/TtffTest.h"

#include <string_view>

struct LineReading {
    bool answers = false; // reply holds the command answered
    CommandReply reply;
    FixReport fix = FixReport::Silent;
    bool speaksPair = false;
};

// line as received, with or without CR LF.
LineReading ReadLine(std::u16string_view line);
