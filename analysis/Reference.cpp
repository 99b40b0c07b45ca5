#include "Reference.h"

#include "nmea/TextFields.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr char kMeanWord[] = "mean";
constexpr char kForm[] = "Reference: type Mean, or lat, lon or lat, lon, alt";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsMeanWord(std::string_view text) {
    if (text.size() != sizeof kMeanWord - 1) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kMeanWord[i]) {
            return false;
        }
    }
    return true;
}

// The whole field must be one finite decimal number.
bool ReadDecimal(std::string_view field, double& value) {
    const std::string text(Trim(field));
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> fields;
    TextFields cursor(text, ',');
    for (std::string_view field; cursor.Next(field);) {
        fields.push_back(field);
    }
    return fields;
}

ReferenceInput Failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

} // namespace

ReferenceInput ParseReference(std::string_view text) {
    text = Trim(text);
    if (IsMeanWord(text)) {
        return {Reference{}, {}};
    }
    const std::vector<std::string_view> fields = SplitAtCommas(text);
    if (text.empty() || fields.size() < 2 || fields.size() > 3) {
        return Failure(kForm);
    }
    static const char* const kNames[] = {"latitude", "longitude", "altitude"};
    double values[3] = {};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!ReadDecimal(fields[i], values[i])) {
            return Failure(std::string("Reference: the ") + kNames[i] + " is not a number");
        }
    }
    if (std::fabs(values[0]) > 90) {
        return Failure("Reference: the latitude must lie between -90 and 90");
    }
    if (std::fabs(values[1]) > 180) {
        return Failure("Reference: the longitude must lie between -180 and 180");
    }
    Reference reference;
    reference.mean = false;
    reference.latitude = values[0];
    reference.longitude = values[1];
    if (fields.size() == 3) {
        reference.altitude = values[2];
    }
    return {reference, {}};
}

namespace {

std::string Coordinates(const Reference& reference, const char* altitudeFormat) {
    char text[96];
    const int length =
        std::snprintf(text, sizeof text, "%.6f, %.6f", reference.latitude, reference.longitude);
    if (reference.altitude && length > 0 && static_cast<size_t>(length) < sizeof text) {
        std::snprintf(text + length, sizeof text - static_cast<size_t>(length), altitudeFormat,
                      *reference.altitude);
    }
    return text;
}

} // namespace

std::string ReferenceBoxText(const Reference& reference) {
    return reference.mean ? "Mean" : Coordinates(reference, ", %.2f");
}

std::string ReferenceDescription(const Reference& reference, long long fixes) {
    if (reference.mean) {
        return "about the mean of " + std::to_string(fixes) + (fixes == 1 ? " fix" : " fixes");
    }
    return "about " + Coordinates(reference, ", %.1f m") +
           (reference.altitude ? " (typed)" : " (typed), at the mean altitude");
}
