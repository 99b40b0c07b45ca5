// What the main window does with the intake's results on a real Win32 host: the WAAS answers
// tick and clear the panel's hidden box, and the RMC's UTC shows in the machine's time zone.
#include "ControlTestWindow.h"

#include "nmea/CivilDays.h"
#include "res/resource.h"
#include "skyview/SkyView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr const wchar_t* kArming = L"$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n";

TEST(HostReplies, WaasAnswersTickAndClearThePanelsBox) {
    ControlTestWindow window;
    window.Feed(kArming);
    ASSERT_FALSE(window.Checked(IDC_WAAS));
    window.Feed(L"$GPTXT,01,01,02,WAAS Enable*48\r\n");
    EXPECT_TRUE(window.Checked(IDC_WAAS));
    window.Feed(kArming);
    EXPECT_TRUE(window.Checked(IDC_WAAS)) << "a line without an answer leaves it";
    window.Feed(L"$GPTXT,01,01,02,WAAS Disable*3D\r\n");
    EXPECT_FALSE(window.Checked(IDC_WAAS));
}

std::string CivilText(long long seconds) {
    long long days = seconds / 86400;
    const long long rest = seconds % 86400;
    days += 719468;
    const long long era = days / 146097;
    const int dayOfEra = static_cast<int>(days - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld/%02d/%02d %02lld:%02lld:%02lld", year, month, day,
                  rest / 3600, rest / 60 % 60, rest % 60);
    return text;
}

std::string Narrow(const char16_t* text) {
    std::string narrow;
    for (; *text != 0; ++text) {
        narrow += static_cast<char>(*text);
    }
    return narrow;
}

TEST(HostLocalTime, TheRmcsUtcShowsInTheMachinesZoneAcrossTheNewYear) {
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    const LONG bias =
        zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
    // CTest runs this program with TZ set to a zone hours away from UTC; at UTC it proves little.
    ASSERT_NE(bias, 0) << "run with TZ set to a zone other than UTC (CTest sets Asia/Taipei)";

    ControlTestWindow window;
    window.Feed(kArming);
    window.Feed(L"$GPRMC,203015.000,A,4807.038,N,01131.000,E,0.0,0.0,311226,,,A*6C\r\n");
    const FixTexts& texts = window.Sky().data.fixTexts;
    const long long utc = DaysFromCivil(2026, 12, 31) * 86400 + 20 * 3600 + 30 * 60 + 15;
    EXPECT_EQ(Narrow(texts.date) + " " + Narrow(texts.time), CivilText(utc - bias * 60LL))
        << "bias " << bias << " min";
}

} // namespace
