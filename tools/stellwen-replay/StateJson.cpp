#include "StateJson.h"

#include <cstdio>

namespace {

void AppendString(std::string& out, const char16_t* text) {
    out += '"';
    for (; *text != u'\0'; ++text) {
        const char16_t c = *text;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    out += '"';
}

void AppendField(std::string& out, const char* name, const char16_t* text) {
    out += '"';
    out += name;
    out += "\":";
    AppendString(out, text);
}

void AppendNumber(std::string& out, const char* name, long long value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
}

void AppendTable(std::string& out, const char* name, const SatelliteTable& table) {
    out += '"';
    out += name;
    out += "\":[";
    bool first = true;
    for (int n = 0; n < kSatelliteNumbers; ++n) {
        const SatelliteRecord& r = table[n];
        if (r.inView == 0) {
            continue;
        }
        out += first ? "{" : ",{";
        first = false;
        AppendNumber(out, "prn", n);
        out += ',';
        AppendNumber(out, "used", r.used);
        out += ',';
        AppendNumber(out, "snr", r.snr);
        out += ',';
        AppendNumber(out, "x", r.x);
        out += ',';
        AppendNumber(out, "y", r.y);
        out += '}';
    }
    out += ']';
}

} // namespace

void AppendStateJson(std::string& out, const char* event, long long line, const SkyData& sky,
                     const ReplayHost& host) {
    const FixTexts& t = sky.fixTexts;
    out += "{\"event\":\"";
    out += event;
    out += "\",";
    AppendNumber(out, "line", line);
    out += ",\"fix\":{";
    AppendField(out, "status", t.status);
    out += ',';
    AppendField(out, "date", t.date);
    out += ',';
    AppendField(out, "time", t.time);
    out += ',';
    AppendField(out, "latitude", t.latitude);
    out += ',';
    AppendField(out, "northSouth", t.northSouth);
    out += ',';
    AppendField(out, "longitude", t.longitude);
    out += ',';
    AppendField(out, "eastWest", t.eastWest);
    out += ',';
    AppendField(out, "speed", t.speed);
    out += ',';
    AppendField(out, "course", t.course);
    out += ',';
    AppendField(out, "hdop", t.hdop);
    out += ',';
    AppendField(out, "pdop", t.pdop);
    out += "},";
    AppendTable(out, "satellites", sky.satellites);
    out += ',';
    AppendTable(out, "beidouSatellites", sky.beidouSatellites);
    out += ",\"lines\":{";
    AppendNumber(out, "black", host.black);
    out += ',';
    AppendNumber(out, "red", host.red);
    out += ',';
    AppendNumber(out, "green", host.green);
    out += "}}\n";
}
