// The commands bring-up needs most, ready to send from the Receiver window: each either one or
// two PMTK bodies (checksums are computed when sent) or a private message of the main window,
// which runs the same handler as the panel's hidden control.
#pragma once

#include <windows.h>

struct CommandPreset {
    const wchar_t* name;
    const wchar_t* description;
    const char16_t* bodies[2]; // nullptr where unused
    UINT message;              // 0 for the bodies
};

extern const CommandPreset kCommandPresets[];
extern const size_t kCommandPresetCount;
