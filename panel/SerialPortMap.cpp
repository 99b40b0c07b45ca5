// Reads the serial-port map and, under Wine, finds the Unix device behind a port.
#include "panel/SerialPortMap.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t kMapKey[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr DWORD kNameCharacters = 256;

int PortNumber(const std::wstring& portName) {
    return portName.compare(0, 3, L"COM") == 0 ? _wtoi(portName.c_str() + 3) : 0;
}

// Wine's own conversions, present only under Wine; both return memory of the process heap.
using UnixFileName = char*(CDECL*)(const wchar_t*);
using DosFileName = wchar_t*(CDECL*)(const char*);

template <typename Function> Function WineFunction(const char* name) {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Function>(
                        reinterpret_cast<void (*)()>(GetProcAddress(kernel, name)))
                  : nullptr;
}

template <typename Text> struct HeapText {
    Text* text;
    ~HeapText() { HeapFree(GetProcessHeap(), 0, text); }
};

// Wine keeps a port as a link in the prefix's dosdevices folder ("com3" -> "/dev/ttyUSB0").
// Opened without access rights, the link's handle names its target; nothing is read or set.
std::wstring UnixDevice(const std::wstring& portName) {
    const auto toUnix = WineFunction<UnixFileName>("wine_get_unix_file_name");
    const auto toDos = WineFunction<DosFileName>("wine_get_dos_file_name");
    if (!toUnix || !toDos) {
        return {};
    }
    const HeapText<char> link{toUnix((L"\\\\.\\" + portName).c_str())};
    if (!link.text) {
        return {};
    }
    const HeapText<wchar_t> linkPath{toDos(link.text)};
    if (!linkPath.text) {
        return {};
    }
    const HANDLE handle =
        CreateFileW(linkPath.text, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    wchar_t target[MAX_PATH] = {};
    const DWORD length = GetFinalPathNameByHandleW(handle, target, MAX_PATH, 0);
    CloseHandle(handle);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    const HeapText<char> device{toUnix(target)};
    if (!device.text || std::strcmp(device.text, link.text) == 0) {
        return {};
    }
    std::wstring wide;
    for (const char* c = device.text; *c != '\0'; ++c) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return wide;
}

} // namespace

std::vector<std::wstring> ReadSerialPortMap() {
    std::vector<std::wstring> ports;
    HKEY map = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMapKey, 0, KEY_READ, &map) != ERROR_SUCCESS) {
        return ports;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[kNameCharacters];
        DWORD nameLength = kNameCharacters;
        wchar_t port[kNameCharacters] = {};
        DWORD portBytes = sizeof port - sizeof port[0]; // room for a terminator
        DWORD type = 0;
        const LONG status = RegEnumValueW(map, index, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(port), &portBytes);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (status == ERROR_SUCCESS && type == REG_SZ && PortNumber(port) > 0) {
            ports.emplace_back(port);
        }
    }
    RegCloseKey(map);
    std::stable_sort(ports.begin(), ports.end(), [](const std::wstring& a, const std::wstring& b) {
        return PortNumber(a) < PortNumber(b);
    });
    return ports;
}

std::wstring SerialPortEntry(const std::wstring& portName) {
    const std::wstring device = UnixDevice(portName);
    return L"Serial port " + (device.empty() ? L"" : device + L" ") + L"(" + portName + L")";
}
