#include "EpoJson.h"

#include "control/rules/EpoFile.h"
#include "control/rules/UtcText.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

std::string IsoTime(int64_t utc) {
    return UtcText(utc, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ");
}

const char* ProblemName(EpoProblem problem) {
    switch (problem) {
    case EpoProblem::None: return "none";
    case EpoProblem::Empty: return "empty";
    case EpoProblem::NotEpo: return "not EPO";
    case EpoProblem::CutShort: return "cut short";
    }
    return "";
}

const char* CurrencyName(EpoCurrency currency) {
    switch (currency) {
    case EpoCurrency::NotYetValid: return "not yet valid";
    case EpoCurrency::Current: return "current";
    case EpoCurrency::OutOfDate: return "out of date";
    }
    return "";
}

// Paths come from the command line: quotes, backslashes and control characters escaped.
std::string JsonString(const char* text) {
    std::string out = "\"";
    for (; *text != 0; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

int WriteEpoJson(const char* path, int64_t nowUtc, std::FILE* out) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "stellwen-replay: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "stellwen-replay: cannot read %s\n", path);
        return 1;
    }
    const EpoSummary epo = ReadEpo(bytes.data(), bytes.size());
    std::fprintf(out, "{\"file\":%s,\"bytes\":%zu,\"problem\":\"%s\"", JsonString(path).c_str(),
                 bytes.size(), ProblemName(epo.problem));
    if (epo.recordBytes != 0) {
        std::fprintf(out, ",\"record_bytes\":%zu,\"sets\":%zu", epo.recordBytes, epo.sets);
    }
    if (epo.sets > 0) {
        std::fprintf(out,
                     ",\"first_gps_hour\":%u,\"last_gps_hour\":%u,\"valid_from\":\"%s\","
                     "\"valid_until\":\"%s\",\"satellite_count\":%d,\"satellites\":[",
                     epo.firstHour, epo.lastHour, IsoTime(epo.validFromUtc).c_str(),
                     IsoTime(epo.validUntilUtc).c_str(), SatelliteCount(epo.satellites));
        const char* comma = "";
        for (uint32_t prn = 1; prn <= kEpoSatellites; ++prn) {
            if (epo.satellites >> (prn - 1) & 1) {
                std::fprintf(out, "%s%u", comma, prn);
                comma = ",";
            }
        }
        std::fprintf(out, "],\"now\":\"%s\",\"state\":\"%s\"", IsoTime(nowUtc).c_str(),
                     CurrencyName(EpoCurrencyAt(epo, nowUtc)));
    }
    std::fputs("}\n", out);
    return epo.problem == EpoProblem::None ? 0 : 1;
}
