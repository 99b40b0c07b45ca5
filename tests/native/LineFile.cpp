/*
 * Splits a file's bytes into lines, sign-extending each byte to one code unit and ending a line
 * just after its LF; bytes after the last LF are dropped, and an unreadable file gives none.
 */
#include "LineFile.h"

#include <fstream>
#include <iterator>

std::vector<std::u16string> ReadLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::u16string> lines;
    std::u16string line;
    for (const char byte : bytes) {
        line += static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}
