// Lines of a replayed file that may carry TAG blocks (a session recording): the blocks are taken
// off, the sentence goes through the one LineAssembler rule as it did when it was heard, and the
// lines the program itself had written (source "host") come out apart, never as heard lines.
// Files without TAG blocks come out exactly as LineAssembler::AddBytes makes them.
#pragma once

#include "nmea/LineAssembler.h"
#include "nmea/TagBlock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TaggedLines {
public:
    enum class Kind {
        Heard, // a line from the receiver
        Sent,  // a line the program wrote to the module
        Note   // a TAG block alone with a text: what happened to the port
    };
    struct Line {
        Kind kind;
        const char16_t* text; // zero-terminated; Note: the block's text
        TagFields tag;        // hasTime false for lines without a block
        size_t bytesTaken;    // bytes of the current chunk up to and with this line's end
    };

    // Adds bytes; calls onLine(const Line&) for each line, which returns false to stop. False
    // when onLine stopped it.
    template <typename OnLine> bool Add(const uint8_t* bytes, size_t size, OnLine onLine);
    // Forgets a line under way.
    void Reset();

private:
    enum class State { LineStart, Plain, Held };

    // A line that opens with '\' is held whole until its line feed, or until it is longer than
    // kLongestRecordedLine and so an ordinary line. A held line with its line feed: its kind and
    // text, or its body through the assembler.
    template <typename OnLine> bool TakeHeld(size_t taken, OnLine onLine);
    template <typename OnLine>
    bool Assemble(const uint8_t* bytes, size_t size, const TagFields& tag, size_t taken,
                  OnLine onLine);

    LineAssembler assembler;
    State state = State::LineStart;
    std::string held;
    std::u16string text;
};

inline void TaggedLines::Reset() {
    assembler.Reset();
    state = State::LineStart;
    held.clear();
}

template <typename OnLine>
bool TaggedLines::Assemble(const uint8_t* bytes, size_t size, const TagFields& tag, size_t taken,
                           OnLine onLine) {
    bool going = true;
    // Every run handed over here ends at its line's line feed or has none.
    assembler.AddRun(bytes, size, [&](const char16_t* line) {
        going = going && onLine(Line{Kind::Heard, line, tag, taken});
    });
    return going;
}

template <typename OnLine> bool TaggedLines::TakeHeld(size_t taken, OnLine onLine) {
    const TagBlocks blocks = ReadTagBlocks(held);
    const std::string_view body = std::string_view(held).substr(blocks.length);
    const TagFields& tag = blocks.fields;
    const bool fromHost = tag.source == kHostSource;
    constexpr std::string_view kRecordersLineEnd = "\r\n";
    if (!fromHost && tag.text == kCutText && body.size() >= kRecordersLineEnd.size() &&
        body.substr(body.size() - kRecordersLineEnd.size()) == kRecordersLineEnd) {
        // The receiver's bytes without the recorder's line end: they go on with the next heard
        // line, as they did on the port, unless a port event comes first.
        const std::string_view heard = body.substr(0, body.size() - kRecordersLineEnd.size());
        return Assemble(reinterpret_cast<const uint8_t*>(heard.data()), heard.size(), tag, taken,
                        onLine);
    }
    if (fromHost || (blocks.blocks > 0 && body.find_first_not_of("\r\n") == std::string::npos &&
                     !tag.text.empty())) {
        const bool note = body.find_first_not_of("\r\n") == std::string::npos;
        if (note) {
            // The port was lost or opened again: a line under way was lost with it.
            assembler.Reset();
        }
        const std::string_view shown = note ? tag.text : body.substr(0, body.find_first_of("\r\n"));
        text.clear();
        for (const char c : shown) {
            text += LineAssembler::FromByte(static_cast<uint8_t>(c));
        }
        return onLine(Line{note ? Kind::Note : Kind::Sent, text.c_str(), tag, taken});
    }
    return Assemble(reinterpret_cast<const uint8_t*>(body.data()), body.size(), tag, taken, onLine);
}

template <typename OnLine> bool TaggedLines::Add(const uint8_t* bytes, size_t size, OnLine onLine) {
    size_t at = 0;
    while (at < size) {
        if (state == State::LineStart) {
            state = bytes[at] == '\\' ? State::Held : State::Plain;
        }
        if (state == State::Plain) {
            // The assembler finds the line's end as it takes the line.
            bool going = true;
            const size_t end =
                at + assembler.AddLine(bytes + at, size - at, [&](const char16_t* line, size_t n) {
                    going = onLine(Line{Kind::Heard, line, TagFields{}, at + n});
                });
            if (!going) {
                return false;
            }
            if (bytes[end - 1] == '\n') {
                state = State::LineStart;
            }
            at = end;
            continue;
        }
        const void* lineFeed = std::memchr(bytes + at, '\n', size - at);
        const size_t end =
            lineFeed != nullptr
                ? static_cast<size_t>(static_cast<const uint8_t*>(lineFeed) - bytes) + 1
                : size;
        const bool lineEnds = lineFeed != nullptr;
        held.append(reinterpret_cast<const char*>(bytes + at), end - at);
        at = end;
        if (held.size() > kLongestRecordedLine) {
            // No recorded line is this long: it is an ordinary one after all.
            state = lineEnds ? State::LineStart : State::Plain;
            const bool going = Assemble(reinterpret_cast<const uint8_t*>(held.data()), held.size(),
                                        TagFields{}, end, onLine);
            held.clear();
            if (!going) {
                return false;
            }
        } else if (lineEnds) {
            state = State::LineStart;
            const bool going = TakeHeld(end, onLine);
            held.clear();
            if (!going) {
                return false;
            }
        }
    }
    return true;
}
