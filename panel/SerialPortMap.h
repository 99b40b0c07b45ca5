// The system's serial-port map (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM): every COM port that a
// serial driver has announced, also those that no device-setup entry names, such as Wine's
// ports for /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM*, virtual pairs and some Bluetooth ports.
#pragma once

#include <string>
#include <vector>

// The port names ("COM3") of the map, in the order of their numbers.
std::vector<std::wstring> ReadSerialPortMap();

// The list entry of a port that only the map knows: "Serial port (COM3)", or under Wine, where
// the port leads to a Unix device, "Serial port /dev/ttyUSB0 (COM3)".
std::wstring SerialPortEntry(const std::wstring& portName);
