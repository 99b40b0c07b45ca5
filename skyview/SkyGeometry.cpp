// Geometry of the sky view's bar grid and marks.
#include "skyview/SkyGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kGridLeft = 320;
constexpr int kUsedCap = 50;
constexpr int kTrackedCap = 49;
// Room for a bar of 50 / 4, a gap and a line of the pane's font under it.
constexpr BarGrid kTightGrid{1, 22, 28, 13, 14, 4, 14, 14, false};

int Clamped(int64_t sum, int64_t fallback, int cap) {
    const int64_t shown = sum >= 0 ? sum : fallback;
    return static_cast<int>(std::clamp<int64_t>(shown, 0, cap));
}

} // namespace

std::array<const char16_t*, 11> FixTextsInOrder(const FixTexts& texts) {
    return {texts.date,     texts.time,     texts.course,   texts.speed,
            texts.status,   texts.hdop,     texts.pdop,     texts.northSouth,
            texts.latitude, texts.eastWest, texts.longitude};
}

SignalStyle SignalStyleOf(const SatelliteRecord& record) {
    if (record.inView == 0) {
        return SignalStyle::Unplaced;
    }
    if (record.snr <= 0) {
        return SignalStyle::NoSignal;
    }
    return record.used ? SignalStyle::Used : SignalStyle::Tracked;
}

int ShownSnr(const SatelliteRecord& record, long offset) {
    // 64-bit so that no received value plus offset can overflow.
    const int cap = SignalStyleOf(record) == SignalStyle::Used ? kUsedCap : kTrackedCap;
    return Clamped(int64_t{record.snr} + offset, record.snr, cap);
}

int ShownSecondSnr(const SatelliteRecord& record, long offset) {
    return Clamped(int64_t{record.secondSnr} + offset, record.secondSnr, kTrackedCap);
}

BarGrid GridFor(int count, int visibleWidth, int visibleHeight) {
    if (count <= kRoomyGridSatellites) {
        return kRoomyGrid;
    }
    BarGrid grid = kTightGrid;
    grid.perRow = std::max(1, (visibleWidth - kGridLeft) / grid.slotWidth);
    // Rows shrink to the label and a shorter bar when even the tight rows do not fit.
    const int rows = (count + grid.perRow - 1) / grid.perRow;
    if (rows * grid.slotHeight > visibleHeight) {
        grid.barDivisor = 8;
        grid.baseRow = 7;
        grid.labelTop = 8;
        grid.slotHeight = 22;
    }
    return grid;
}

POINT SlotOrigin(int slot, const BarGrid& grid) {
    return {grid.slotWidth * (slot % grid.perRow), grid.slotHeight * (slot / grid.perRow)};
}

RECT BarRect(POINT slot, int shown, const BarGrid& grid) {
    const int h = shown / grid.barDivisor;
    return {slot.x + kGridLeft, slot.y + grid.baseRow - h, slot.x + kGridLeft + grid.barWidth,
            slot.y + grid.baseRow + 1};
}

RECT UnplacedBarRect(POINT slot, const BarGrid& grid) {
    return BarRect(slot, kUsedCap, grid);
}

RECT BarInside(POINT slot, int shown, const BarGrid& grid) {
    const int h = shown / grid.barDivisor;
    return {slot.x + kGridLeft + 1, slot.y + grid.baseRow + 1 - h,
            slot.x + kGridLeft + grid.barWidth - 1, slot.y + grid.baseRow};
}

RECT SecondBandRect(POINT slot, int shown, const BarGrid& grid) {
    const int h = shown / grid.barDivisor;
    const int left = slot.x + kGridLeft + grid.barWidth + 1;
    return {left, slot.y + grid.baseRow - h, left + 3, slot.y + grid.baseRow + 1};
}

RECT SignalNumberRect(POINT slot) {
    return {slot.x + kGridLeft, slot.y + 20, slot.x + kGridLeft + 23, slot.y + 40};
}

RECT LabelRect(POINT slot, const BarGrid& grid) {
    const int width = std::min(23, grid.slotWidth);
    return {slot.x + kGridLeft, slot.y + grid.labelTop, slot.x + kGridLeft + width,
            slot.y + grid.labelTop + grid.labelHeight};
}

RECT MarkBox(const SatelliteRecord& record) {
    return {record.x - 11, record.y - 9, record.x + 11, record.y + 9};
}
