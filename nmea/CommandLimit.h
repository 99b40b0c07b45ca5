// The longest sentence the program writes to a module: the typed command's rules refuse longer
// ones, and the port session's buffer holds this one with its line end.
#pragma once

#include <cstddef>

// The port writes at most this many characters before CR LF.
constexpr size_t kMaxCommandLength = 253;
