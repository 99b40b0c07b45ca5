// The point the position errors are measured from: the session's mean position, or one the user
// surveyed, typed as "lat, lon" or "lat, lon, alt" in decimal degrees and metres.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Reference {
    bool mean = true; // the mean of the fixes; the fields below are unused
    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude; // none: the fixes' mean altitude
};

struct ReferenceInput {
    std::optional<Reference> reference; // none when the text could not be read
    std::string error;                  // why not, as the window shows it
};

ReferenceInput ParseReference(std::string_view text);

// What the Reference box shows for the reference in force: "Mean" or "lat, lon[, alt]", which
// ParseReference reads back as the same reference.
std::string ReferenceBoxText(const Reference& reference);

// What the figures are measured from: "about the mean of 312 fixes", "about 52.501000,
// 13.400000, 34.0 m (typed)".
std::string ReferenceDescription(const Reference& reference, long long fixes);

// Farther than this from the mean of the fixes, a typed reference is more likely a slip of the
// keyboard than a survey point, so the window asks before it takes it.
constexpr double kFarReferenceMetres = 10000;
