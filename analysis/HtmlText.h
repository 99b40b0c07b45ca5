// Text from a module or a file made safe to stand in an HTML page.
#pragma once

#include <string>
#include <string_view>

std::string EscapeHtml(std::string_view text);
