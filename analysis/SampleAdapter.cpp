#include "SampleAdapter.h"

namespace {

// A number outside the sample's compact field came from a garbled line: taken as not received.
bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The GSAs' lists, when any came, over GGA's count: some receivers count one system alone there.
std::optional<int32_t> SatellitesUsed(const EpochRecord& record) {
    std::optional<int32_t> listed;
    for (const std::optional<int32_t>& used : record.usedBySystem) {
        if (used) {
            listed = listed.value_or(0) + *used;
        }
    }
    return listed ? listed : record.satellitesUsed;
}

} // namespace

EpochSample SampleFromRecord(const EpochRecord& record) {
    EpochSample sample;
    sample.utcSeconds = UtcSeconds(record);
    if (record.timeOfDay) {
        sample.timeOfDay = *record.timeOfDay / 1000.0;
    }
    // A fix needs a place on the earth to be counted; a receiver that sends no date has fixes too.
    sample.fix = record.fix && record.latitude && record.longitude;
    sample.kind = record.kind;
    sample.quality = record.quality;
    sample.latitude = record.latitude.value_or(0);
    sample.longitude = record.longitude.value_or(0);
    sample.altitude = record.altitude;
    sample.geoidSeparation = record.geoidSeparation;
    sample.speed = record.speed;
    sample.course = record.course;
    sample.hdop = record.hdop;
    sample.pdop = record.pdop;
    sample.vdop = record.vdop;
    sample.satellitesUsed = SatellitesUsed(record);
    sample.satellites.reserve(record.satellites.size());
    for (const SatelliteInView& inView : record.satellites) {
        if (!Within(inView.number, 0, 255)) {
            continue;
        }
        SatelliteSample satellite;
        satellite.system = inView.system;
        satellite.number = static_cast<uint8_t>(inView.number);
        satellite.signal = static_cast<uint8_t>(Within(inView.signal, 0, 15) ? inView.signal : 0);
        satellite.cn0 = static_cast<uint8_t>(
            inView.cn0 && *inView.cn0 > 0 && *inView.cn0 < 100 ? *inView.cn0 : 0);
        satellite.used = inView.used;
        // Out-of-range angles from a garbled line are not drawn.
        satellite.hasDirection = inView.elevation && inView.azimuth &&
                                 Within(*inView.elevation, -90, 90) &&
                                 Within(*inView.azimuth, 0, 359);
        satellite.elevation = static_cast<int8_t>(satellite.hasDirection ? *inView.elevation : 0);
        satellite.azimuth = static_cast<uint16_t>(satellite.hasDirection ? *inView.azimuth : 0);
        sample.satellites.push_back(satellite);
    }
    return sample;
}
