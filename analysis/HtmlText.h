// Text from a module or a file made safe to stand in an HTML page.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

std::string EscapeHtml(std::string_view text);

// Writes a page to a file: text as it is, text from elsewhere escaped, and numbers by format.
class HtmlWriter {
public:
    explicit HtmlWriter(std::FILE* file) : file(file) {}

    void Text(std::string_view text) { std::fwrite(text.data(), 1, text.size(), file); }
    void Escaped(std::string_view text) { Text(EscapeHtml(text)); }
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list arguments;
        va_start(arguments, format);
        std::vfprintf(file, format, arguments);
        va_end(arguments);
    }
    // True when everything reached the file.
    bool Finish() { return std::fflush(file) == 0 && std::ferror(file) == 0; }

private:
    std::FILE* file;
};
