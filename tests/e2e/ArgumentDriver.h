// The command-line loop of the e2e drivers: each argument names a step, the steps take their
// own arguments, and the first step that fails ends the run with its name on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

class ArgumentDriver {
public:
    ArgumentDriver(const char* program, int count, wchar_t** arguments)
        : program(program), count(count), arguments(arguments) {}
    virtual ~ArgumentDriver() = default;

    int Run() {
        while (next < count) {
            const std::wstring command = Take();
            if (!Step(command)) {
                std::fprintf(stderr, "%s: %ls failed\n", program, command.c_str());
                return 1;
            }
        }
        return 0;
    }

protected:
    const wchar_t* Take() { return next < count ? arguments[next++] : L""; }
    int TakeNumber() { return _wtoi(Take()); }

private:
    virtual bool Step(const std::wstring& command) = 0;

    const char* program;
    int count;
    wchar_t** arguments;
    int next = 1;
};
