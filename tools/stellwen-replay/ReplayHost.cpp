#include "ReplayHost.h"

#include "nmea/FieldTable.h"

void ReplayHost::AppendToConsole(const char16_t*) {
    switch (color) {
    case kConsoleRed: ++red; break;
    case kConsoleGreen: ++green; break;
    default: ++black; break;
    }
}

void ReplayHost::SetVersionText(VersionField field, const char16_t* text) {
    switch (field) {
    case VersionField::Core: CopyText(coreVersion, text); break;
    case VersionField::Firmware: CopyText(firmwareVersion, text); break;
    }
}
