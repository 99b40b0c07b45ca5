// --epo: what a file of predicted orbits holds, as one JSON object.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Reads `path` and writes the object to `out`, judged against `nowUtc` (UNIX seconds). Returns
// the exit code: 0 for a whole EPO file, 1 for one that cannot be sent or read.
int WriteEpoJson(const char* path, int64_t nowUtc, std::FILE* out);
