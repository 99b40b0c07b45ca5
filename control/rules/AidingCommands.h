// Sentences that aid a start: the UTC time and a reference position, in the module's dialect
// (PMTK740/741 on MediaTek modules, PAIR590/600 on Airoha ones), and what a typed position reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AidPosition {
    double latitude = 0;  // decimal degrees, north positive
    double longitude = 0; // decimal degrees, east positive
    double altitude = 0;  // metres
};

// "lat, lon, alt" (commas, blanks or both between the numbers); false for anything else or a
// latitude or longitude out of range.
bool ReadAidPosition(std::u16string_view typed, AidPosition& position);
// "52.520000, 13.405000, 48.2": what ReadAidPosition reads back unchanged.
std::u16string AidPositionText(const AidPosition& position);

// `utc`: UNIX seconds. Each a whole sentence with "$" and checksum, without CR LF.
std::u16string TimeAidSentence(int64_t utc, bool pair);
// PMTK741 carries the time too; an Airoha module takes the time in its own sentence first.
std::vector<std::u16string> PositionAidSentences(const AidPosition& position, int64_t utc,
                                                 bool pair);

// The position `metres` away from `position` on the given bearing (degrees from north): a
// deliberate error, as far off as typed.
AidPosition MovedBy(const AidPosition& position, double metres, double bearingDegrees);

constexpr std::u16string_view kClearEpoSentence = u"$PMTK127*36";
