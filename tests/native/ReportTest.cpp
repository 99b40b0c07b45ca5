// The session report: the page holds every figure and chart and nothing from elsewhere, text
// from the module is escaped, the CSV has one row per epoch, and the chart geometry both the
// window and the page draw with.
#include "analysis/Charts.h"
#include "analysis/Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// What a writer put into a file.
template <typename Write> std::string Written(Write write) {
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(write(file));
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (size_t count; (count = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, count);
    }
    std::fclose(file);
    return text;
}

std::string Html(const ReportSession& session, const SessionHistory& history,
                 const SessionFigures& figures) {
    return Written(
        [&](std::FILE* file) { return WriteReportHtml(file, session, history, figures); });
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Two fixes 0.0001 degree apart in latitude with altitudes, then an epoch without fix.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const double times[] = {1765600000.0, 1765600000.1, 1765600001.0};
        for (int i = 0; i < 3; ++i) {
            EpochSample sample;
            sample.utcSeconds = times[i];
            sample.fix = i < 2;
            sample.latitude = 48 + 0.0001 * i;
            sample.longitude = 11;
            sample.altitude = 500 + i;
            sample.hdop = 0.8;
            if (i < 2) {
                sample.kind = FixKind::ThreeD;
                sample.quality = FixQuality::Differential;
                sample.speed = 0.25;
            }
            sample.satellites = {{GnssSystem::Gps, 5, 41, true, true, 45, 90},
                                 {GnssSystem::Galileo, 12, 36, i < 2, true, 20, 200}};
            history.Add(sample);
        }
        figures = ComputeSessionFigures(history, Reference{});
    }

    SessionHistory history;
    SessionFigures figures;
};

TEST_F(ReportFixture, PageHoldsEveryFigureAndChartAndNothingFromElsewhere) {
    ReportSession session;
    session.version = "AXN_5.1.9";
    session.source = "COM7";
    session.rate = "115200 baud";
    session.ttff = TtffResults{5, 4, {28.1, 30.5, 31.0, 35.2}};
    const std::string page = Html(session, history, figures);
    for (const char* part : {"AXN_5.1.9",
                             "COM7",
                             "115200 baud",
                             "2025-12-13 04:26:40 UTC",
                             "0 h 00 min 01 s",
                             "<th>Fixes</th><td>2</td>",
                             "<th>CEP50</th><td>5.56 m</td>",
                             "<th>CEP95</th>",
                             "<th>2DRMS</th>",
                             "<th>Mean latitude</th><td>48.00005000</td>",
                             "<th>Mean altitude</th><td>500.50 m</td>",
                             "\xcf\x83 up</th><td>0.50 m</td>",
                             "<td>GPS</td><td>41.0 dB-Hz</td><td>1</td>",
                             "<td>Galileo</td><td>36.0 dB-Hz</td>",
                             "5 (4 with a fix)",
                             "<th>Median</th><td>30.5 s</td>",
                             "<title>Sky tracks</title>",
                             "<title>Horizontal error</title>",
                             "<title>Altitude error</title>",
                             "<title>HDOP and PDOP</title>",
                             "<title>Satellites in view and used</title>",
                             "<title>Mean C/N0 per system</title>",
                             "<title>C/N0 of each satellite</title>"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(Occurrences(page, "<svg "), 7u);
    EXPECT_EQ(Occurrences(page, "</svg>"), 7u);
    for (const char* outside : {"<script", "src=", "href=", "<link", "url(", "@import"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
}

TEST_F(ReportFixture, TextFromTheModuleAndFilesIsEscaped) {
    ReportSession session;
    session.version = "<script>alert(\"x\")</script> & 'q'\x07";
    session.source = "C:\\logs\\<b>\"odd\".nmea";
    const std::string page = Html(session, history, figures);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find('\x07'), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;"),
              std::string::npos);
    EXPECT_NE(page.find("C:\\logs\\&lt;b&gt;&quot;odd&quot;.nmea"), std::string::npos);
}

TEST(Report, SessionWithoutFixSaysSo) {
    SessionHistory history;
    EpochSample sample;
    sample.utcSeconds = 1765600000.0;
    history.Add(sample);
    const SessionFigures figures = ComputeSessionFigures(history, Reference{});
    const std::string page = Html(ReportSession{}, history, figures);
    EXPECT_NE(page.find("<th>Fixes</th><td>0</td>"), std::string::npos);
    EXPECT_NE(page.find("no fix in this session"), std::string::npos);
    EXPECT_NE(page.find("<th>Module version</th><td>not received</td>"), std::string::npos);
    EXPECT_NE(page.find("no campaign ran"), std::string::npos);
    EXPECT_EQ(page.find("CEP50"), std::string::npos);
}

TEST_F(ReportFixture, CsvHasOneRowPerEpoch) {
    const std::string csv =
        Written([&](std::FILE* file) { return WriteReportCsv(file, history, figures); });
    std::istringstream lines(csv);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "time_utc,fix,kind,quality,latitude_deg,longitude_deg,altitude_msl_m,"
                       "geoid_separation_m,speed_m_s,course_deg,hdop,pdop,vdop,satellites_used,"
                       "satellites_in_view,east_m,north_m,up_m,gps_mean_cn0_dbhz,"
                       "sbas_mean_cn0_dbhz,glonass_mean_cn0_dbhz,galileo_mean_cn0_dbhz,"
                       "beidou_mean_cn0_dbhz,qzss_mean_cn0_dbhz,navic_mean_cn0_dbhz\r");
    // The mean reference lies halfway: 0.00005 degree of latitude at 48 degrees is 5.5595 m.
    // The fix column is 1 or 0, the kind and quality the receiver's own, a tenth of a second
    // apart two rows.
    EXPECT_EQ(rows[1], "2025-12-13T04:26:40.000Z,1,3D,differential,48.00000000,11.00000000,"
                       "500.000,,0.250,,0.80,,,,2,0.000,-5.560,-0.500,41.0,,,36.0,,,\r");
    EXPECT_EQ(rows[2], "2025-12-13T04:26:40.100Z,1,3D,differential,48.00010000,11.00000000,"
                       "501.000,,0.250,,0.80,,,,2,0.000,5.560,0.500,41.0,,,36.0,,,\r");
    EXPECT_EQ(rows[3], "2025-12-13T04:26:41.000Z,0,,,,,,,,,0.80,,,,2,,,,41.0,,,36.0,,,\r");
}

TEST(ChartGeometry, SkyAndScatterMapping) {
    const PlotRect plot = {0, 0, 200, 100};
    Chart sky;
    sky.kind = ChartKind::Sky;
    struct Case {
        ChartKind kind;
        ChartPoint point;
        ChartPoint pixel;
    } const cases[] = {
        {ChartKind::Sky, {0, 90}, {100, 50}},    // the zenith in the middle
        {ChartKind::Sky, {0, 0}, {100, 0}},      // north on the horizon at the top
        {ChartKind::Sky, {90, 0}, {150, 50}},    // east to the right
        {ChartKind::Sky, {180, 45}, {100, 75}},  // south, half way up
        {ChartKind::Scatter, {0, 0}, {100, 50}}, // one scale: a square of 100 in the middle
        {ChartKind::Scatter, {10, -10}, {150, 100}}, {ChartKind::Lines, {5, 0}, {100, 50}},
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.kind = c.kind;
        if (c.kind != ChartKind::Sky) {
            chart.xMin = chart.yMin = -10;
            chart.xMax = chart.yMax = 10;
            if (c.kind == ChartKind::Lines) {
                chart.xMin = 0;
            }
        }
        const ChartPoint pixel = ToPixels(chart, plot, c.point);
        EXPECT_NEAR(pixel.x, c.pixel.x, 1e-9) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(pixel.y, c.pixel.y, 1e-9) << c.point.x << "," << c.point.y;
    }
}

TEST(ChartGeometry, LabelsDoNotPileUp) {
    const std::vector<ChartPoint> anchors = {{0, 0}, {5, 5}, {20, 0}, {12, 10}, {20, 19}};
    EXPECT_EQ(PlaceLabels(anchors, 10), (std::vector<bool>{true, false, true, true, true}));
    EXPECT_EQ(PlaceLabels(anchors, 20), (std::vector<bool>{true, false, true, false, false}));
}

// Round values a step apart; zero reads "0" however the multiples were summed.
TEST(ChartGeometry, AxisTicksAreRoundValues) {
    struct Case {
        double min, max;
        int count;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0, 60, 7, {"0", "10", "20", "30", "40", "50", "60"}}, // C/N0
        {0, 60, 6, {"0", "20", "40", "60"}},                   // 10 would make seven
        {-4.5, 4.5, 7, {"-4", "-2", "0", "2", "4"}},           // metres east of the reference
        {-0.3, 0.3, 7, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
        {0, 1, 7, {"0", "0.2", "0.4", "0.6", "0.8", "1"}}, // a session of under a minute
        {0, 1441, 7, {"0", "500", "1000"}},                // a day in minutes
        {3.7, 3.7, 7, {"3.7"}},                            // no range: the one value
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const AxisTick& tick : AxisTicks(c.min, c.max, c.count)) {
            texts.push_back(tick.text);
            EXPECT_GE(tick.value, c.min);
            EXPECT_LE(tick.value, c.max);
        }
        EXPECT_EQ(texts, c.texts) << c.min << " to " << c.max;
    }
}

// The bars stand for the campaign's figures and the axis reaches above the longest; a campaign
// without a fix has no bars.
TEST(Charts, TtffChartShowsTheCampaign) {
    const Chart chart = TtffChart({5, 4, {28.1, 30.5, 31.0, 35.2}});
    std::vector<double> seconds;
    for (const ChartSeries& series : chart.series) {
        seconds.push_back(series.points.at(0).y);
    }
    EXPECT_EQ(seconds, (std::vector<double>{28.1, 30.5, 31.0, 35.2}));
    EXPECT_EQ(chart.yMax, 40);
    EXPECT_EQ(chart.title, "Time to first fix, 5 runs");
    EXPECT_TRUE(TtffChart({3, 0, {}}).series.empty());
}

TEST_F(ReportFixture, ChartsFollowTheHistory) {
    const Chart cn0 = Cn0Chart(history, SystemMask().set(static_cast<size_t>(GnssSystem::Galileo)));
    ASSERT_EQ(cn0.series.size(), 1u);
    EXPECT_EQ(cn0.series[0].label, "Galileo 12");
    EXPECT_EQ(cn0.series[0].points.size(), 3u);
    ASSERT_EQ(cn0.key.size(), 1u);
    EXPECT_EQ(cn0.key[0].label, "Galileo");
    const Chart scatter = HorizontalErrorChart(figures);
    ASSERT_EQ(scatter.circles.size(), 2u);
    EXPECT_NEAR(scatter.circles[0].radius, figures.position.figures.cep50, 1e-12);
    EXPECT_GE(scatter.xMax, figures.position.figures.cep95);
}

} // namespace
