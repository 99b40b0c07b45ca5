// COM port discovery: the present devices whose friendly name carries a port in "(COMn)", then
// the ports of the serial-port map that none of them is.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ComPort {
    std::wstring friendlyName; // as the device reports it, e.g. "USB-SERIAL CH340 (COM7)"
    std::wstring portName;     // the part in parentheses, e.g. "COM7"
    std::wstring description;  // the device description, else the friendly name before the port
};

// Every present device of any class, in the order of the device walk, then the map's other
// ports as "Serial port (COMn)" in the order of their numbers.
std::vector<ComPort> FindComPorts(HWND parent);

// The port and description of one friendly name; an empty port name when it holds no "(COM".
ComPort ParseComPort(const std::wstring& friendlyName);
