#include "SystemStyle.h"

namespace {

// In the order of GnssSystem; colours told apart on white and by most colour-blind readers.
constexpr SystemStyle kStyles[kGnssSystemCount] = {
    {"gps", "GPS", 0x1f77b4},         {"sbas", "SBAS", 0x7f7f7f},
    {"glonass", "GLONASS", 0xd62728}, {"galileo", "Galileo", 0x2ca02c},
    {"beidou", "BeiDou", 0xff7f0e},   {"qzss", "QZSS", 0x9467bd},
    {"navic", "NavIC", 0x8c564b},
};

} // namespace

const SystemStyle& StyleOf(GnssSystem system) {
    return kStyles[static_cast<size_t>(system)];
}

std::string SatelliteLabel(GnssSystem system, int number) {
    return std::string(StyleOf(system).label) + " " + std::to_string(number);
}
