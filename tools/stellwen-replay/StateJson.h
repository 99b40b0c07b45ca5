// Writes the decoded state as one JSON object a line, buffered, to a file.
#pragma once

#include "ReplayHost.h"
#include "skyview/SkyData.h"

#include <cstdio>
#include <cstring>

class StateJson {
public:
    explicit StateJson(std::FILE* file) : file(file) {}

    // event is "epoch" or "end"; line counts the lines handed to the intake so far.
    void Write(const char* event, long long line, const SkyData& sky, const ReplayHost& host);
    // Returns false when the file reports a write error.
    bool Flush();

private:
    // One state with both tables full stays well below this.
    static constexpr size_t kBufferSize = 1 << 17;
    static constexpr size_t kLargestState = 1 << 15;

    // A literal in one copy of a length known when compiling: most of a state is names.
    template <size_t N> void Raw(const char (&text)[N]) {
        std::memcpy(buffer + used, text, N - 1);
        used += N - 1;
    }
    void RawText(const char* text);
    template <size_t N> void Number(const char (&name)[N], long long value) {
        Raw(name);
        Digits(value);
    }
    template <size_t N> void Text(const char (&name)[N], const char16_t* text) {
        Raw(name);
        Quoted(text);
    }
    void Digits(long long value);
    void Quoted(const char16_t* text);
    // Writes the records of one system, each preceded by separator, which then becomes ",".
    void System(GnssSystem system, const SkyData& sky, const char*& separator);

    std::FILE* file;
    char buffer[kBufferSize];
    size_t used = 0;
    bool failed = false;
};
