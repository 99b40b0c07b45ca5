// The console's text that waits for its frame. Wine's rich edit pays for every EM_REPLACESEL and
// every line count, so the lines of a frame go in with one EM_REPLACESEL per run of one colour,
// and the line count that decides the emptying is kept here rather than asked of the control.
#pragma once

#include <windows.h>

#include <richedit.h>

#include <string>

class ConsoleBatch {
public:
    // format: the character format of the text added next; Write before it changes.
    explicit ConsoleBatch(const CHARFORMATW& format) : format(format) {}
    ~ConsoleBatch();
    ConsoleBatch(const ConsoleBatch&) = delete;
    ConsoleBatch& operator=(const ConsoleBatch&) = delete;

    // Starts over on a console that shows its whole text: the control's lines are counted once.
    void Attach(HWND console);
    // Forgets the waiting text, which the console's next text replaces anyway.
    void Discard() { waiting.clear(); }
    // Text to insert at the console's selection with the format in force; returns at once.
    void Add(const wchar_t* text);
    // The text that waits goes in now, in the format it was added with (also where a click has
    // moved the selection to text of another colour).
    void Write();
    // The console's lines as the control would count them, the waiting text included.
    int LineCount() const { return lines; }

private:
    // Whoever reads or moves the console's text (a copy, a click, a test driver) first gets the
    // text that waits, so the console never looks as if lines were missing.
    static LRESULT CALLBACK ConsoleProc(HWND console, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR batch);
    void Detach();

    const CHARFORMATW& format;
    HWND console = nullptr;
    std::wstring waiting;
    int lines = 1;
    bool writing = false; // our own messages to the control pass the hook untouched
};
