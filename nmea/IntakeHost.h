// Everything sentence intake and the decoders do to the world outside the core, one interface a
// role. The program implements them with Win32 calls, tests with a recorder.
#pragma once

#include <cstddef>
#include <cstdint>

// Mirrors the Win32 SYSTEMTIME layout so the host can convert without copying field by field.
struct CalendarTime {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

enum class VersionField { Core, Firmware };

// COLORREF values (0x00BBGGRR) of the console text.
constexpr uint32_t kConsoleBlack = 0x000000;
constexpr uint32_t kConsoleRed = 0x0000FF;
constexpr uint32_t kConsoleGreen = 0x00FF00;

// The clock and the time zone.
class IntakeClock {
public:
    // Milliseconds since the system started, wrapping at 2^32.
    virtual uint32_t TickCount() = 0;
    // On failure the host leaves the time as it was given.
    virtual CalendarTime UtcToLocal(const CalendarTime& utc) = 0;

protected:
    ~IntakeClock() = default;
};

// What every line shows: the console, and the panes when the decoded state has changed.
class IntakeView {
public:
    // Colour of the text appended next to the console.
    virtual void SetConsoleColor(uint32_t color) = 0;
    virtual int ConsoleLineCount() = 0;
    virtual void ClearConsole() = 0;
    // Inserts at the console's current selection.
    virtual void AppendToConsole(const char16_t* text) = 0;
    // The decoded state has taken an epoch's lines (or a part that shows at once, such as RMC);
    // at most once a line, after the line is decoded.
    virtual void EpochChanged() = 0;

protected:
    ~IntakeView() = default;
};

// The program around the console: reply fields, reset buttons, title and log file. Batch
// decoding has none.
class IntakeShell {
public:
    virtual void SetVersionText(VersionField field, const char16_t* text) = 0;
    virtual void SetWaasChecked(bool checked) = 0;
    // Cold Start, Factory Reset and GPS Only come back after a reset.
    virtual void EnableResetButtons() = 0;
    virtual void SetTitle(const char16_t* title) = 0;
    // Appends a valid line to the log file; does nothing while no log is open.
    virtual void WriteLogLine(const char16_t* text, size_t length) = 0;

protected:
    ~IntakeShell() = default;
};

// The intake's verdict on one line, for a host that follows the receiver's answers.
struct LineVerdict {
    const char16_t* text; // as the intake read it: at most 255 units, the line end kept
    size_t length;
    bool checksumRight;
    uint32_t tick; // the intake's clock as the line came in, which also times the first fix
};

// Told of every line once the intake is done with it.
class IntakeListener {
public:
    virtual void Judged(const LineVerdict& verdict) = 0;

protected:
    ~IntakeListener() = default;
};
