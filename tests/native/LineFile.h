// Reads a recorded file into lines as the port reader delivers them.
#pragma once

#include <string>
#include <vector>

// Each byte sign-extended to one code unit; lines end after their LF. Empty when unreadable.
std::vector<std::u16string> ReadLines(const std::string& path);
