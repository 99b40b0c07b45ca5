// What the link to the receiver is doing. The first three travel to the Receiver window as
// UM_LINK_STATE's wParam; a baud search or a reopening is told as Closed, since neither takes
// commands.
#pragma once

#include <windows.h>

enum class LinkState : WPARAM { Closed, Port, Replay, Searching, Reopening };
