// What a UART reading at one rate makes of bytes sent at another: 8N1 frames sampled in the
// middle of each of its own bit times, as a real receiver does, framing errors and all.
#pragma once

#include <string>

// The bytes a reader at readBaud receives from `bytes` sent back to back at sentBaud.
std::string ReadAtRate(const std::string& bytes, long sentBaud, long readBaud);
