// Where the sky view puts its texts, bars, numbers and marks: fixed rectangles and pure
// geometry, shared by the painting and its tests.
#pragma once

#include "nmea/SkyData.h"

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

// How a satellite is drawn, chosen by its received signal ratio, its use in the fix and whether
// a satellites-in-view line placed it.
enum class SignalStyle {
    NoSignal, // red mark, no bar, no number; also a negative ratio, which no receiver means
    Used,     // solid blue bar, blue mark
    Tracked,  // hollow green bar, green mark
    Unplaced, // used, but no satellites-in-view line names it: hollow blue bar, no mark
};

SignalStyle SignalStyleOf(const SatelliteRecord& record);

// The value printed above the bar and setting its height: the received ratio plus the offset when
// that leaves it non-negative, capped at 50 for a used satellite and 49 for any other.
// Pass an offset of 0 while no log is open.
int ShownSnr(const SatelliteRecord& record, long offset);
// The same for the ratio on the second band, under the tracked cap.
int ShownSecondSnr(const SatelliteRecord& record, long offset);

// How the bars are laid out right of x = 320. Up to 40 satellites the roomy grid: eight slots
// of 30 by 45 a row, the value over each bar. With more, a tight grid that fits every
// satellite into the visible part of the pane, without the values.
struct BarGrid {
    int perRow;
    int slotWidth;
    int slotHeight;
    int baseRow; // the row the bars stand on, below the slot's top
    int barWidth;
    int barDivisor; // the shown value over this is the bar's height
    int labelTop;   // the satellite number's rectangle, below the slot's top
    int labelHeight;
    bool showsValues;
};

constexpr BarGrid kRoomyGrid{8, 30, 45, 39, 18, 2, 40, 50, true};
constexpr int kRoomyGridSatellites = 40;

// The grid for count satellites in a visible part of the pane of width by height pixels.
BarGrid GridFor(int count, int visibleWidth, int visibleHeight);

// Top-left of a slot relative to the bar grid: slots fill a row, rows run downwards.
POINT SlotOrigin(int slot, const BarGrid& grid = kRoomyGrid);

RECT BarRect(POINT slot, int shown, const BarGrid& grid = kRoomyGrid);   // standing on the base row
RECT UnplacedBarRect(POINT slot, const BarGrid& grid = kRoomyGrid);      // a used bar's full height
RECT BarInside(POINT slot, int shown, const BarGrid& grid = kRoomyGrid); // white inside, hollow bar
RECT SecondBandRect(POINT slot, int shown, const BarGrid& grid = kRoomyGrid); // thin, right of it
RECT SignalNumberRect(POINT slot); // the shown value, over the top of the bar
RECT LabelRect(POINT slot, const BarGrid& grid = kRoomyGrid); // the satellite number under the bar
RECT MarkBox(const SatelliteRecord& record); // 22 by 18 about the record's position
