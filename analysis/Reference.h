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
