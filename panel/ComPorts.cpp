// Walks the present devices through the device-setup interface and keeps the COM ports, then
// adds the ports of the serial-port map that no device named.
#include "panel/ComPorts.h"

#include "panel/SerialPortMap.h"

#include <setupapi.h>

#include <algorithm>
#include <cwchar>

namespace {

// Friendly names longer than this are not listed.
constexpr DWORD kNameBytes = 400;

// Owns the list of present devices of every class. The destructor frees it only when it was
// obtained, and copying is deleted so it is freed once.
class DeviceInfoSet {
public:
    explicit DeviceInfoSet(HWND parent)
        : set(SetupDiGetClassDevsW(nullptr, nullptr, parent, DIGCF_PRESENT | DIGCF_ALLCLASSES)) {}
    ~DeviceInfoSet() {
        if (Valid()) {
            SetupDiDestroyDeviceInfoList(set);
        }
    }
    DeviceInfoSet(const DeviceInfoSet&) = delete;
    DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;

    bool Valid() const { return set != INVALID_HANDLE_VALUE; }
    HDEVINFO Get() const { return set; }

private:
    HDEVINFO set;
};

// Reads a string property into a buffer of kNameBytes; a longer value makes the call fail and
// returns false. wcsnlen stops at the buffer's end if no terminator is present.
bool ReadProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property, std::wstring& text) {
    wchar_t buffer[kNameBytes / sizeof(wchar_t)] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, nullptr,
                                           reinterpret_cast<BYTE*>(buffer), kNameBytes, nullptr)) {
        return false;
    }
    text.assign(buffer, wcsnlen(buffer, sizeof buffer / sizeof buffer[0]));
    return true;
}

} // namespace

ComPort ParseComPort(const std::wstring& friendlyName) {
    ComPort port{friendlyName, {}, {}};
    // "USB-SERIAL CH340 (COM7)" gives port "COM7" and description "USB-SERIAL CH340"; without a
    // closing parenthesis, the port runs to the end of the name.
    const size_t open = friendlyName.find(L"(COM");
    if (open == std::wstring::npos) {
        return port;
    }
    const size_t close = friendlyName.find(L')', open);
    port.portName = friendlyName.substr(open + 1, close == std::wstring::npos ? std::wstring::npos
                                                                              : close - open - 1);
    std::wstring before = friendlyName.substr(0, open);
    before.erase(before.find_last_not_of(L' ') + 1); // npos + 1 clears a name of blanks only
    port.description = before;
    return port;
}

namespace {

std::vector<ComPort> WalkDevices(HWND parent) {
    std::vector<ComPort> ports;
    const DeviceInfoSet devices(parent);
    if (!devices.Valid()) {
        return ports;
    }
    SP_DEVINFO_DATA device{};
    // cbSize must be set before the enumeration call; the walk ends at the first index it cannot
    // fill.
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices.Get(), index, &device); ++index) {
        std::wstring name;
        if (!ReadProperty(devices.Get(), device, SPDRP_FRIENDLYNAME, name)) {
            continue;
        }
        ComPort port = ParseComPort(name);
        // Devices whose friendly name has no "(COM" are not ports and are skipped.
        if (port.portName.empty()) {
            continue;
        }
        std::wstring description;
        // The device description, when present and not empty, replaces the text taken from before
        // the port.
        if (ReadProperty(devices.Get(), device, SPDRP_DEVICEDESC, description) &&
            !description.empty()) {
            port.description = description;
        }
        ports.push_back(port);
    }
    return ports;
}

} // namespace

std::vector<ComPort> FindComPorts(HWND parent) {
    std::vector<ComPort> ports = WalkDevices(parent);
    // Ports of the map that no walked device named are appended, matched by exact port name, with
    // a friendly name built by SerialPortEntry.
    for (const std::wstring& portName : ReadSerialPortMap()) {
        const bool listed = std::any_of(ports.begin(), ports.end(), [&](const ComPort& port) {
            return port.portName == portName;
        });
        if (!listed) {
            ports.push_back(ParseComPort(SerialPortEntry(portName)));
        }
    }
    return ports;
}
