#include "nmea/EpochAssembly.h"

namespace {

// Room for the satellites and signals of a four-system, dual-band receiver, so an epoch's list
// costs no allocation once the intake is made.
constexpr size_t kUsualSatellites = 128;

} // namespace

EpochAssembly::EpochAssembly() {
    record.satellites.reserve(kUsualSatellites);
}

void EpochAssembly::AddInView(SatelliteId id, const SatelliteInView& satellite) {
    const int signal =
        satellite.signal >= 0 && satellite.signal < kSignalIds ? satellite.signal : 0;
    NumberSet& listed = gathered.inView[signal];
    if (!listed.Contains(id)) {
        listed.Add(id);
        record.satellites.push_back(satellite);
        return;
    }
    for (SatelliteInView& earlier : record.satellites) {
        if (earlier.system == satellite.system && earlier.number == satellite.number &&
            earlier.signal == satellite.signal) {
            earlier = satellite;
            return;
        }
    }
}

void EpochAssembly::AddUsed(SatelliteId id) {
    SpeakFor(id.system);
    gathered.used.Add(id);
}

void EpochAssembly::TakeMode(char16_t mode) {
    FixKind read = FixKind::NoFix;
    switch (mode) {
    case u'1': break;
    case u'2': read = FixKind::TwoD; break;
    case u'3': read = FixKind::ThreeD; break;
    default: return;
    }
    if (!gathered.kind || *gathered.kind < read) {
        gathered.kind = read;
    }
}

void EpochAssembly::TakeDops(const std::optional<double>& pdop, const std::optional<double>& hdop,
                             const std::optional<double>& vdop) {
    if (pdop) {
        gathered.pdop = pdop;
    }
    if (hdop) {
        gathered.hdop = hdop;
    }
    if (vdop) {
        gathered.vdop = vdop;
    }
}

void EpochAssembly::TakeSolutionCount(Talker talker, int32_t count) {
    (talker == Talker::Gn ? gathered.combinedCount
                          : gathered.talkerCounts[static_cast<int>(talker)]) = count;
}

const EpochRecord& EpochAssembly::Finish(const FixValues& fixNumbers) {
    const Gathered& g = gathered;
    EpochRecord& r = record;
    r.date = g.dated ? fixNumbers.date : std::nullopt;
    r.timeOfDay = fixNumbers.timeOfDay;
    r.fix = g.fix;
    r.kind = g.kind;
    r.quality = fixNumbers.quality;
    r.latitude = fixNumbers.latitude;
    r.longitude = fixNumbers.longitude;
    r.altitude = fixNumbers.altitude;
    r.geoidSeparation = fixNumbers.geoidSeparation;
    r.speed = fixNumbers.speed;
    r.course = fixNumbers.course;
    r.hdop = fixNumbers.hdop ? fixNumbers.hdop : g.hdop;
    r.pdop = g.pdop;
    r.vdop = g.vdop;
    r.errors = fixNumbers.errors;
    // A receiver that sends a GGA per system (GPGGA 8, GLGGA 2) counts each system's own there.
    r.satellitesUsed = g.combinedCount;
    if (!g.combinedCount) {
        for (const std::optional<int32_t>& count : g.talkerCounts) {
            if (count) {
                r.satellitesUsed = r.satellitesUsed.value_or(0) + *count;
            }
        }
    }
    for (int s = 0; s < kGnssSystemCount; ++s) {
        r.usedBySystem[s] = std::nullopt;
        if ((g.spokenFor >> s) & 1) {
            r.usedBySystem[s] = g.used.Count(static_cast<GnssSystem>(s));
        }
    }
    for (SatelliteInView& satellite : r.satellites) {
        satellite.used = g.used.Contains({satellite.system, satellite.number});
    }
    return r;
}

void EpochAssembly::Clear() {
    record.satellites.clear();
    gathered = Gathered{};
}
