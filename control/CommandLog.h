// The Receiver window's command log: a list box with a line for every sentence written to the
// port and, once it comes, the module's answer in words. A list box, so screen readers read it.
#pragma once

#include "control/rules/CommandText.h"

#include <windows.h>

#include <deque>
#include <string>

class CommandLog {
public:
    // An answer that has not come within this time is "no reply".
    static constexpr DWORD kReplyWaitMs = 1000;

    void Attach(HWND listBox);
    void Written(const wchar_t* sentence, DWORD nowMs);
    // The answer of a line with a right checksum: to the oldest waiting command it matches.
    void Answered(const CommandReply& reply);
    // Marks the commands that waited too long.
    void Tick(DWORD nowMs);

private:
    struct Waiting {
        std::u16string name;
        std::wstring sentence;
        size_t entry; // counted from the first entry ever made
        DWORD sentAt;
    };

    size_t Add(const std::wstring& text);
    void Answer(const Waiting& waiting, const std::wstring& words);

    HWND list = nullptr;
    std::deque<Waiting> waiting;
    size_t entries = 0; // entries ever made
    size_t dropped = 0; // the oldest entries removed to keep the list short
};
