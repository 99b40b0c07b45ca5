// The fix sentences as numbers: GGA, GNS, GLL, VTG, ZDA, GST and the numbers of RMC. Each views
// its fields where they stand in the line and writes only what it reads.
#include "nmea/SentenceIntake.h"

#include "nmea/EpochAssembly.h"

namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kKilometresPerHourPerMetrePerSecond = 3.6;
// A field the line did not reach is empty.
FieldView At(const FixViews& fields, int n) {
    return n < fields.count ? fields[n] : FieldView{};
}

void TakeDecimal(std::optional<double>& target, const FieldView& field) {
    double value = 0;
    if (ReadDecimal(field, value)) {
        target = value;
    }
}

// Only a sentence that reports a fix gives a position.
void TakePosition(FixValues& fix, const FixViews& fields, int first) {
    double latitude = 0, longitude = 0;
    if (ReadAngle(At(fields, first), 2, At(fields, first + 1), latitude) &&
        ReadAngle(At(fields, first + 2), 3, At(fields, first + 3), longitude)) {
        fix.latitude = latitude;
        fix.longitude = longitude;
    }
}

// GGA's quality digit: 0 none, 1 GPS, 2 DGPS, 3 PPS, 4 RTK fixed, 5 RTK float, 6 dead
// reckoning, 7 manual, 8 simulator.
bool ReadQualityDigit(const FieldView& field, FixQuality& quality) {
    static constexpr FixQuality kByDigit[] = {
        FixQuality::NoFix,         FixQuality::Autonomous, FixQuality::Differential,
        FixQuality::Precise,       FixQuality::RtkFixed,   FixQuality::RtkFloat,
        FixQuality::DeadReckoning, FixQuality::Manual,     FixQuality::Simulated,
    };
    if (field.length != 1 || field.text[0] < u'0' || field.text[0] > u'8') {
        return false;
    }
    quality = kByDigit[field.text[0] - u'0'];
    return true;
}

// The mode letter of GNS (one a system), RMC, GLL and VTG.
bool ReadModeLetter(char16_t letter, FixQuality& quality) {
    switch (letter) {
    case u'N': quality = FixQuality::NoFix; return true;
    case u'A': quality = FixQuality::Autonomous; return true;
    case u'D': quality = FixQuality::Differential; return true;
    case u'P': quality = FixQuality::Precise; return true;
    case u'R': quality = FixQuality::RtkFixed; return true;
    case u'F': quality = FixQuality::RtkFloat; return true;
    case u'E': quality = FixQuality::DeadReckoning; return true;
    case u'M': quality = FixQuality::Manual; return true;
    case u'S': quality = FixQuality::Simulated; return true;
    default: return false;
    }
}

// GNS gives a letter a system ("AAN"): the first system with a fix speaks for the receiver.
bool ReadModeLetters(const FieldView& field, FixQuality& quality) {
    bool read = false;
    for (size_t i = 0; i < field.length; ++i) {
        if (ReadModeLetter(field.text[i], quality) && quality != FixQuality::NoFix) {
            return true;
        }
        read = read || quality == FixQuality::NoFix;
    }
    quality = FixQuality::NoFix;
    return read;
}

bool HasFix(const std::optional<FixQuality>& quality) {
    return quality.has_value() && *quality != FixQuality::NoFix;
}

} // namespace

const char* QualityName(FixQuality quality) {
    switch (quality) {
    case FixQuality::NoFix: return "no-fix";
    case FixQuality::Autonomous: return "autonomous";
    case FixQuality::Differential: return "differential";
    case FixQuality::Precise: return "precise";
    case FixQuality::RtkFixed: return "rtk-fixed";
    case FixQuality::RtkFloat: return "rtk-float";
    case FixQuality::DeadReckoning: return "dead-reckoning";
    case FixQuality::Manual: return "manual";
    case FixQuality::Simulated: return "simulated";
    }
    return "";
}

// GGA and GNS share their layout up to the altitude: 1 time, 2-5 position, 6 the quality,
// 7 satellites used, 8 HDOP, 9 altitude; the geoid separation and the age follow at places
// of their own.
void SentenceIntake::DecodeSolution(const char16_t* sentence, Talker talker,
                                    QualityReader readQuality, SolutionPlaces places) {
    FixViews fields;
    ViewFields(sentence, fields);
    FixValues& fix = fixValues;
    FixQuality quality = FixQuality::NoFix;
    if (readQuality(At(fields, 6), quality)) {
        fix.quality = quality;
        if (quality != FixQuality::NoFix) {
            assembly.MarkFix();
        }
    }
    if (HasFix(fix.quality)) {
        TakePosition(fix, fields, 2);
    }
    int32_t used = 0;
    if (ReadNumber(At(fields, 7), used)) {
        fix.satellitesUsed = used;
        assembly.TakeSolutionCount(talker, used);
    }
    TakeDecimal(fix.hdop, At(fields, 8));
    TakeDecimal(fix.altitude, At(fields, 9));
    TakeDecimal(fix.geoidSeparation, At(fields, places.geoidSeparation));
    TakeDecimal(fix.correctionAge, At(fields, places.correctionAge));
}

// $GPGGA,064951.000,2307.1256,N,12016.4438,E,1,8,0.95,39.9,M,17.8,M,,*65
// 6 quality digit, 10 "M", 11 geoid separation, 12 "M", 13 age of corrections, 14 station.
void SentenceIntake::DecodeGga(const char16_t* sentence, Talker talker) {
    DecodeSolution(sentence, talker, ReadQualityDigit, {11, 13});
}

// $GNGNS,074155.799,3114.8770,N,12135.2463,E,AAN,08,1.1,27.6,10.1,,0000*4D
// 6 mode letters, 10 geoid separation, 11 age of corrections, 12 station.
void SentenceIntake::DecodeGns(const char16_t* sentence, Talker talker) {
    DecodeSolution(sentence, talker, ReadModeLetters, {10, 11});
}

// $GPGLL,4916.45,N,12311.12,W,225444,A,A*5C
// 1-4 position, 5 time, 6 status (A valid), 7 mode.
void SentenceIntake::DecodeGll(const char16_t* sentence) {
    FixViews fields;
    ViewFields(sentence, fields);
    const FieldView status = At(fields, 6);
    if (status.length == 1 && status.text[0] == u'A') {
        TakePosition(fixValues, fields, 1);
    }
}

// $GPVTG,165.48,T,,M,0.03,N,0.06,K,A*36
// 1 course true, 2 "T", 3 course magnetic, 4 "M", 5 knots, 6 "N", 7 km/h, 8 "K", 9 mode.
// What the epoch's RMC gave stands: a VTG sent before the RMC of its own second would otherwise
// give the epoch before it the next one's motion.
void SentenceIntake::DecodeVtg(const char16_t* sentence) {
    FixViews fields;
    ViewFields(sentence, fields);
    if (!rmcCourse) {
        TakeDecimal(fixValues.course, At(fields, 1));
    }
    double knots = 0, kmh = 0;
    if (rmcSpeed) {
        return;
    }
    if (ReadDecimal(At(fields, 5), knots)) {
        fixValues.speed = knots * kMetresPerSecondPerKnot;
    } else if (ReadDecimal(At(fields, 7), kmh)) {
        fixValues.speed = kmh / kKilometresPerHourPerMetrePerSecond;
    }
}

// $GPZDA,201530.00,04,07,2002,00,00*60
// 1 time, 2 day, 3 month, 4 year, 5 and 6 the local zone.
void SentenceIntake::DecodeZda(const char16_t* sentence) {
    FixViews fields;
    ViewFields(sentence, fields);
    int32_t day = 0, month = 0, year = 0;
    const FieldView yearField = At(fields, 4);
    if (At(fields, 2).length == 2 && At(fields, 3).length == 2 && yearField.length == 4 &&
        ReadNumber(At(fields, 2), day) && ReadNumber(At(fields, 3), month) &&
        ReadNumber(yearField, year) && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        fixValues.date = CalendarDate{year, month, day};
        assembly.MarkDated();
    }
}

// $GPGST,172814.0,0.006,0.023,0.020,273.6,0.023,0.020,0.031*6A
// 1 time, 2 range RMS, 3 semi-major, 4 semi-minor, 5 orientation, 6-8 latitude, longitude and
// altitude error.
void SentenceIntake::DecodeGst(const char16_t* sentence) {
    FixViews fields;
    ViewFields(sentence, fields);
    ErrorEstimate& errors = fixValues.errors;
    TakeDecimal(errors.rangeRms, At(fields, 2));
    TakeDecimal(errors.semiMajor, At(fields, 3));
    TakeDecimal(errors.semiMinor, At(fields, 4));
    TakeDecimal(errors.orientation, At(fields, 5));
    TakeDecimal(errors.latitude, At(fields, 6));
    TakeDecimal(errors.longitude, At(fields, 7));
    TakeDecimal(errors.altitude, At(fields, 8));
}

// $GPRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260406,,,A*55
// 2 status, 3-6 position, 7 knots, 8 course, 9 date, 12 mode (NMEA 2.3). The mode gives the
// quality only where GGA or GNS has not.
void SentenceIntake::TakeRmcValues(const FixViews& fields) {
    FixValues& fix = fixValues;
    const FieldView status = At(fields, 2);
    const bool valid = status.length == 1 && status.text[0] == u'A';
    const FieldView mode = At(fields, 12);
    FixQuality quality = FixQuality::NoFix;
    if (!fix.quality.has_value() && mode.length == 1 && ReadModeLetter(mode.text[0], quality)) {
        fix.quality = quality;
    }
    if (valid) {
        assembly.MarkFix();
        TakePosition(fix, fields, 3);
    }
    double knots = 0;
    if (ReadDecimal(At(fields, 7), knots)) {
        fix.speed = knots * kMetresPerSecondPerKnot;
        rmcSpeed = true;
    }
    double course = 0;
    if (ReadDecimal(At(fields, 8), course)) {
        fix.course = course;
        rmcCourse = true;
    }
    CalendarDate date;
    if (ReadDate(At(fields, 9), date)) {
        fix.date = date;
        assembly.MarkDated();
    }
}
