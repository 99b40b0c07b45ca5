// Geometry of the sky view's bar grid and marks.
#include "skyview/SkyGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kSlotsPerRow = 8;
constexpr int kSlotWidth = 30;
constexpr int kSlotHeight = 45;
constexpr int kGridLeft = 320;
constexpr int kBaseRow = 39;
constexpr int kUsedCap = 50;
constexpr int kTrackedCap = 49;

} // namespace

std::array<const char16_t*, 11> FixTextsInOrder(const FixTexts& texts) {
    return {texts.date,     texts.time,     texts.course,   texts.speed,
            texts.status,   texts.hdop,     texts.pdop,     texts.northSouth,
            texts.latitude, texts.eastWest, texts.longitude};
}

SignalStyle SignalStyleOf(const SatelliteRecord& record) {
    if (record.snr <= 0) {
        return SignalStyle::NoSignal;
    }
    return record.used ? SignalStyle::Used : SignalStyle::Tracked;
}

int ShownSnr(const SatelliteRecord& record, long offset) {
    // 64-bit so that no received value plus offset can overflow.
    const int64_t sum = int64_t{record.snr} + offset;
    const int64_t shown = sum >= 0 ? sum : record.snr;
    const int cap = SignalStyleOf(record) == SignalStyle::Used ? kUsedCap : kTrackedCap;
    return static_cast<int>(std::clamp<int64_t>(shown, 0, cap));
}

POINT SlotOrigin(int slot) {
    return {kSlotWidth * (slot % kSlotsPerRow), kSlotHeight * (slot / kSlotsPerRow)};
}

RECT BarRect(POINT slot, int shown) {
    const int h = shown / 2;
    return {slot.x + kGridLeft, slot.y + kBaseRow - h, slot.x + kGridLeft + 18,
            slot.y + kBaseRow + 1};
}

RECT BarInside(POINT slot, int shown) {
    const int h = shown / 2;
    return {slot.x + kGridLeft + 1, slot.y + kBaseRow + 1 - h, slot.x + kGridLeft + 17,
            slot.y + kBaseRow};
}

RECT SignalNumberRect(POINT slot) {
    return {slot.x + kGridLeft, slot.y + 20, slot.x + kGridLeft + 23, slot.y + 40};
}

RECT LabelRect(POINT slot) {
    return {slot.x + kGridLeft, slot.y + 40, slot.x + kGridLeft + 23, slot.y + 90};
}

RECT MarkBox(const SatelliteRecord& record) {
    return {record.x - 11, record.y - 9, record.x + 11, record.y + 9};
}
