#include "control/rules/UtcText.h"

#include "nmea/CivilDays.h"

#include <cstdio>

std::string UtcText(int64_t utc, const char* format) {
    const CivilTime t = CivilOfUnix(utc);
    char text[160]; // room for any year the type holds
    std::snprintf(text, sizeof text, format, static_cast<long long>(t.year),
                  static_cast<long long>(t.month), static_cast<long long>(t.day),
                  static_cast<long long>(t.hour), static_cast<long long>(t.minute),
                  static_cast<long long>(t.second));
    return text;
}
