// What the session hands its reader thread.
#pragma once

#include "serial/PortSession.h"

#include <cstdint>

// How a replay file holds its characters; a port always sends bytes.
enum class Encoding { Bytes, Utf16 };

struct PortSession::ReaderStart {
    PortSession* session;
    HWND owner;
    LONG generation;
    Encoding encoding;
    bool replay;
    uint64_t skipped; // a byte order mark at the start of the file
};
