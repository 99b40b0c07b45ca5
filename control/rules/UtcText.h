// UTC times as the aiding sentences, the window and the JSON write them.
#pragma once

#include <cstdint>
#include <string>

// `format` takes year, month, day, hour, minute and second as long long, in that order (a format
// may stop before the second): "%04lld-%02lld-%02lld %02lld:%02lld".
std::string UtcText(int64_t utc, const char* format);
