// The decoded state as one JSON object on one line.
#pragma once

#include "ReplayHost.h"
#include "skyview/SkyData.h"

#include <string>

// event is "epoch" or "end"; line counts the lines handed to the intake so far.
void AppendStateJson(std::string& out, const char* event, long long line, const SkyData& sky,
                     const ReplayHost& host);
