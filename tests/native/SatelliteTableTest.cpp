// The Satellites view's rows: totals across folded buckets and recent detail alike, "now" from
// the last epoch only, and sorting with missing values.
#include "analysis/SatelliteTable.h"

#include <gtest/gtest.h>

namespace {

SatelliteSample Satellite(GnssSystem system, uint8_t number, uint8_t cn0, bool used,
                          int8_t elevation = 0, uint16_t azimuth = 0) {
    return {system, number, cn0, used, elevation != 0, elevation, azimuth};
}

EpochSample Epoch(double time, std::vector<SatelliteSample> satellites) {
    EpochSample sample;
    sample.utcSeconds = time;
    sample.satellites = std::move(satellites);
    return sample;
}

// Four epochs, two of them folded into buckets: GPS 5 tracked throughout and used twice, GPS 9
// lost after the second epoch, Galileo 3 never sending a C/N0.
std::vector<SatelliteRow> FourEpochs() {
    HistoryLimits limits;
    limits.detailEpochs = 2;
    SessionHistory history(limits);
    history.Add(Epoch(1000, {Satellite(GnssSystem::Gps, 5, 30, true, 10, 100),
                             Satellite(GnssSystem::Gps, 9, 45, false, 50, 200)}));
    history.Add(Epoch(1001, {Satellite(GnssSystem::Gps, 5, 40, false, 11, 101),
                             Satellite(GnssSystem::Gps, 9, 41, true, 50, 201)}));
    history.Add(Epoch(1002, {Satellite(GnssSystem::Gps, 5, 36, true, 12, 102),
                             Satellite(GnssSystem::Galileo, 3, 0, false)}));
    // GPS 5 heard on a second signal too: one epoch all the same.
    history.Add(Epoch(1003, {Satellite(GnssSystem::Gps, 5, 34, false, 13, 103),
                             Satellite(GnssSystem::Gps, 5, 36, false, 13, 103),
                             Satellite(GnssSystem::Galileo, 3, 0, false)}));
    return SatelliteRows(history);
}

TEST(SatelliteTable, RowsSumBucketsAndDetailAndTakeNowFromTheLastEpoch) {
    const std::vector<SatelliteRow> rows = FourEpochs();
    ASSERT_EQ(rows.size(), 3u);
    const SatelliteRow& gps5 = rows[0];
    EXPECT_EQ(gps5.number, 5);
    EXPECT_TRUE(gps5.inViewNow);
    EXPECT_EQ(gps5.cn0Now, 36);
    EXPECT_EQ(gps5.elevation, 13);
    EXPECT_EQ(gps5.azimuth, 103);
    EXPECT_DOUBLE_EQ(gps5.cn0Mean, 35.2);
    EXPECT_EQ(gps5.cn0Min, 30);
    EXPECT_EQ(gps5.cn0Max, 40);
    EXPECT_DOUBLE_EQ(gps5.trackedShare, 1);
    EXPECT_DOUBLE_EQ(gps5.usedShare, 0.5);

    const SatelliteRow& gps9 = rows[1];
    EXPECT_EQ(gps9.number, 9);
    EXPECT_FALSE(gps9.inViewNow);
    EXPECT_EQ(CellText(gps9, SatelliteColumn::Cn0Now), "-");
    EXPECT_EQ(CellText(gps9, SatelliteColumn::Elevation), "50");
    EXPECT_EQ(CellText(gps9, SatelliteColumn::Cn0Mean), "43.0");
    EXPECT_EQ(CellText(gps9, SatelliteColumn::Tracked), "50 %");
    EXPECT_EQ(CellText(gps9, SatelliteColumn::Used), "25 %");

    const SatelliteRow& galileo3 = rows[2];
    EXPECT_EQ(galileo3.system, GnssSystem::Galileo);
    EXPECT_EQ(CellText(galileo3, SatelliteColumn::Cn0Now), "not tracked");
    EXPECT_EQ(CellText(galileo3, SatelliteColumn::Cn0Mean), "-");
    EXPECT_EQ(CellText(galileo3, SatelliteColumn::Azimuth), "-");
    EXPECT_EQ(CellText(galileo3, SatelliteColumn::Tracked), "0 %");
}

TEST(SatelliteTable, SortsByAnyColumnBothWays) {
    struct Case {
        SatelliteColumn column;
        bool ascending;
        std::vector<int> numbers; // the rows' satellite numbers in the order expected
    } const cases[] = {
        {SatelliteColumn::Number, false, {9, 5, 3}},
        {SatelliteColumn::Cn0Mean, false, {9, 5, 3}},
        {SatelliteColumn::Cn0Mean, true, {3, 5, 9}},
        {SatelliteColumn::Cn0Now, false, {5, 9, 3}}, // GPS 9 and Galileo 3 tie on none
        {SatelliteColumn::Elevation, true, {3, 5, 9}},
        {SatelliteColumn::Used, true, {3, 9, 5}},
        {SatelliteColumn::System, false, {3, 5, 9}},
    };
    for (const Case& c : cases) {
        std::vector<SatelliteRow> rows = FourEpochs();
        SortRows(rows, c.column, c.ascending);
        std::vector<int> numbers;
        for (const SatelliteRow& row : rows) {
            numbers.push_back(row.number);
        }
        EXPECT_EQ(numbers, c.numbers) << ColumnTitle(c.column) << (c.ascending ? " up" : " down");
    }
}

TEST(SatelliteTable, TableTextIsTabSeparatedWithTitles) {
    const std::string text = TableText(FourEpochs());
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "System\tNumber\tElevation \xc2\xb0\tAzimuth \xc2\xb0\tC/N0 now\tC/N0 mean\t"
              "C/N0 min\tC/N0 max\tTracked\tUsed");
    EXPECT_NE(text.find("\r\nGPS\t5\t13\t103\t36\t35.2\t30\t40\t100 %\t50 %\r\n"),
              std::string::npos)
        << text;
}

} // namespace
