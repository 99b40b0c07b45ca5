#include "ReplayHost.h"

void ReplayHost::AppendToConsole(const char16_t*) {
    ++shownLines;
    switch (color) {
    case kConsoleRed: ++red; break;
    case kConsoleGreen: ++green; break;
    default: ++black; break;
    }
}
