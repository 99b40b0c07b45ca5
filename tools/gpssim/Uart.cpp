#include "Uart.h"

#include <cstddef>

namespace {

constexpr int kFrameBits = 10; // start, 8 data bits least significant first, stop

// The line level at time t (in sent bit times): idle high outside the frames.
bool LineLevel(const std::string& bytes, double t) {
    if (t < 0) {
        return true;
    }
    const std::size_t bit = static_cast<std::size_t>(t);
    const std::size_t frame = bit / kFrameBits;
    if (frame >= bytes.size()) {
        return true;
    }
    const std::size_t position = bit % kFrameBits;
    switch (position) {
    case 0: return false;
    case kFrameBits - 1: return true;
    default: return (static_cast<unsigned char>(bytes[frame]) >> (position - 1)) & 1;
    }
}

} // namespace

std::string ReadAtRate(const std::string& bytes, long sentBaud, long readBaud) {
    if (sentBaud == readBaud || sentBaud <= 0 || readBaud <= 0) {
        return bytes;
    }
    // One reader bit time, measured in sent bit times.
    const double readBit = static_cast<double>(sentBaud) / static_cast<double>(readBaud);
    // Finer than either bit time, so no edge is stepped over.
    const double step = (readBit < 1 ? readBit : 1) / 4;
    const double end = static_cast<double>(bytes.size() * kFrameBits);
    std::string received;
    double t = 0;
    while (t < end) {
        if (LineLevel(bytes, t)) {
            t += step;
            continue;
        }
        // A falling edge: a start bit if the line is still low half a reader bit later.
        if (LineLevel(bytes, t + readBit / 2)) {
            t += step;
            continue;
        }
        unsigned value = 0;
        for (int i = 0; i < 8; ++i) {
            if (LineLevel(bytes, t + readBit * (1.5 + i))) {
                value |= 1u << i;
            }
        }
        // A low stop bit is a framing error; the byte is delivered all the same.
        received += static_cast<char>(value);
        t += readBit * (kFrameBits - 0.5);
        // Hunt for the next start only once the line has been high.
        while (t < end && !LineLevel(bytes, t)) {
            t += step;
        }
    }
    return received;
}
