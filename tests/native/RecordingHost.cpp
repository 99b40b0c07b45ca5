#include "RecordingHost.h"

#include "nmea/CivilDays.h"

namespace {

// A proleptic Gregorian date from days since 1970-01-01 (Howard Hinnant's algorithm): the way
// back from the program's DaysFromCivil, which the program itself never takes.
void CivilFromDays(int64_t z, CalendarTime& t) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    t.year = static_cast<uint16_t>(yoe + era * 400 + (m <= 2));
    t.month = static_cast<uint16_t>(m);
    t.day = static_cast<uint16_t>(d);
    t.dayOfWeek = static_cast<uint16_t>((z - 719468 + 4) % 7); // 1970-01-01 was a Thursday
}

} // namespace

CalendarTime RecordingHost::UtcToLocal(const CalendarTime& utc) {
    const int64_t seconds = DaysFromCivil(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 +
                            utc.minute * 60 + utc.second + int64_t{utcOffsetHours} * 3600;
    CalendarTime local = utc;
    CivilFromDays(seconds / 86400, local);
    const int64_t ofDay = seconds % 86400;
    local.hour = static_cast<uint16_t>(ofDay / 3600);
    local.minute = static_cast<uint16_t>(ofDay / 60 % 60);
    local.second = static_cast<uint16_t>(ofDay % 60);
    return local;
}

std::u16string Sentence(const std::u16string& body) {
    unsigned sum = 0;
    for (size_t i = 1; i < body.size(); ++i) {
        sum ^= body[i] & 0xFF;
    }
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return body + u"*" + char16_t(digits[0]) + char16_t(digits[1]) + u"\r\n";
}

IntakeFixture::IntakeFixture() {
    ClearSkyData(sky);
    intake.ParseSentence(u"$PMTK011,MTKGPS*08\r\n");
}

void IntakeFixture::Feed(const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) {
        std::u16string whole = line;
        if (line.find(u'\n') == std::u16string::npos) {
            // A recorded line keeps its own checksum.
            whole = line.find(u'*') == std::u16string::npos ? Sentence(line) : line + u"\r\n";
        }
        intake.ParseSentence(whole.c_str());
    }
}
