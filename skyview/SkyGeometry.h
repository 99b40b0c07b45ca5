// Where the sky view puts its texts, bars, numbers and marks: fixed rectangles and pure
// geometry, shared by the painting and its tests.
#pragma once

#include "skyview/SkyData.h"

#include <windows.h>

#include <array>

struct LabelText {
    const wchar_t* text;
    RECT rect;
};

// The labels beside and under the sky picture, in drawing order.
constexpr std::array<LabelText, 9> kLabelTexts{{
    {L"Date:", {165, 5, 200, 25}},
    {L"Time:", {165, 25, 200, 45}},
    {L"Direction:", {165, 45, 240, 65}},
    {L"Speed:", {165, 65, 210, 85}},
    {L"Status:", {165, 85, 210, 105}},
    {L"HDOP:", {165, 105, 210, 125}},
    {L"PDOP:", {165, 125, 210, 145}},
    {L"Lat:", {5, 157, 35, 170}},
    {L"Lon:", {150, 157, 200, 170}},
}};

// The rectangles of the fix texts, in the order of FixTextsInOrder.
constexpr std::array<RECT, 11> kFixTextRects{{
    {225, 5, 300, 25},    // date
    {240, 25, 300, 45},   // time
    {240, 45, 300, 65},   // course
    {240, 65, 300, 85},   // speed
    {240, 85, 300, 105},  // status
    {240, 105, 300, 125}, // hdop
    {240, 125, 300, 145}, // pdop
    {40, 157, 55, 170},   // northSouth
    {60, 157, 140, 170},  // latitude
    {185, 157, 215, 170}, // eastWest
    {205, 157, 305, 170}, // longitude
}};

std::array<const char16_t*, 11> FixTextsInOrder(const FixTexts& texts);

// How a satellite in view is drawn, chosen by its received signal ratio and its use in the fix.
enum class SignalStyle {
    NoSignal, // red mark, no bar, no number; also a negative ratio, which no receiver means
    Used,     // solid blue bar, blue mark
    Tracked,  // hollow green bar, green mark
};

SignalStyle SignalStyleOf(const SatelliteRecord& record);

// The value printed above the bar and setting its height: the received ratio plus the offset when
// that leaves it non-negative, capped at 50 for a used satellite and 49 for any other.
// Pass an offset of 0 while no log is open.
int ShownSnr(const SatelliteRecord& record, long offset);

// Top-left of a slot relative to the bar grid: eight slots a row, rows running downwards.
POINT SlotOrigin(int slot);

RECT BarRect(POINT slot, int shown);         // the whole bar, standing on row slot.y + 39
RECT BarInside(POINT slot, int shown);       // the white inside of a hollow bar
RECT SignalNumberRect(POINT slot);           // the shown value, over the top of the bar
RECT LabelRect(POINT slot);                  // the satellite number under the bar
RECT MarkBox(const SatelliteRecord& record); // 22 by 18 about the record's position
