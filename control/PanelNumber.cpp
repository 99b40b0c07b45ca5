#include "control/PanelNumber.h"

#include "control/LogFile.h"
#include "nmea/FieldTable.h"
#include "res/resource.h"

// The core reads UTF-16 as char16_t; on Windows that is the same code unit as wchar_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text must be UTF-16");

namespace {
constexpr int kFieldCapacity = 256;
constexpr int kFieldMaxCount = 255; // at most 254 characters and the terminator
} // namespace

bool ReadControlNumber(const ControlPanel& panel, int id, int32_t& target) {
    char16_t text[kFieldCapacity]{};
    GetDlgItemTextW(panel.hwnd, id, reinterpret_cast<wchar_t*>(text), kFieldMaxCount);
    return ReadNumber(text, target);
}

void TakeSnrOffset(const wchar_t* text) {
    int32_t offset = SnrOffset;
    if (ReadNumber(reinterpret_cast<const char16_t*>(text), offset)) {
        SnrOffset = offset;
    }
}

void ReadSnrOffset(const ControlPanel& panel) {
    wchar_t text[kFieldCapacity]{};
    GetDlgItemTextW(panel.hwnd, IDC_SNR_OFFSET, text, kFieldMaxCount);
    TakeSnrOffset(text);
}
