// A shell that keeps what the intake hands it in fixed buffers, for the allocation test and the
// fuzzer, which must not allocate themselves. Any text that does not end within the intake's
// 255-character working copy sets overlong.
#pragma once

#include "nmea/IntakeHost.h"

#include <cstddef>
#include <string>

class FixedShell : public IntakeShell {
public:
    static constexpr size_t kTextUnits = 256;

    void SetVersionText(VersionField field, const char16_t* text) override {
        Keep(field == VersionField::Core ? coreVersion : firmwareVersion, text);
    }
    void SetWaasChecked(bool checked) override { waasChecked = checked ? 1 : 0; }
    void EnableResetButtons() override { ++resetButtonsEnabled; }
    void SetTitle(const char16_t* text) override { Keep(title, text); }
    void WriteLogLine(const char16_t*, size_t length) override {
        overlong = overlong || length >= kTextUnits;
        ++loggedLines;
    }

    char16_t coreVersion[kTextUnits]{};
    char16_t firmwareVersion[kTextUnits]{};
    char16_t title[kTextUnits]{};
    int waasChecked = -1;
    int resetButtonsEnabled = 0;
    long loggedLines = 0;
    bool overlong = false;

private:
    void Keep(char16_t (&kept)[kTextUnits], const char16_t* text) {
        size_t length = std::char_traits<char16_t>::length(text);
        if (length >= kTextUnits) {
            overlong = true;
            length = kTextUnits - 1;
        }
        std::char_traits<char16_t>::copy(kept, text, length);
        kept[length] = u'\0';
    }
};
