// Commands typed for the receiver and the receiver's answers to them, as plain text rules
// (portable, so they are tested without a window).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The port writes at most this many characters before CR LF.
constexpr size_t kMaxCommandLength = 253;

enum class FrameOutcome { Framed, Empty, TooLong };

// typed, without surrounding blanks, with "$" in front when it lacks one and "*hh" behind when it
// has no checksum of its own; a checksum that was typed stays as typed.
FrameOutcome FrameCommand(std::u16string_view typed, std::u16string& sentence);

// The comma-separated field at index (0 is the address), without the checksum; empty when the
// sentence has fewer fields.
std::u16string_view SentenceField(std::u16string_view sentence, size_t index);

// "$" + body + "*hh" with the computed checksum.
std::u16string WithChecksum(std::u16string_view body);

// The command's name as replies refer to it: "$PMTK220,1000*1F" gives "PMTK220".
std::u16string CommandName(std::u16string_view sentence);

// Restarts and baud changes: the modules answer them with nothing but a restart.
bool ExpectsNoReply(std::u16string_view name);

// A line's answer to an earlier command: to is the command's name ("PMTK220"), words what the
// answer means. An acknowledgement's flag gives a word; a data reply is its own words.
struct CommandReply {
    std::u16string to;
    std::u16string words;
};

// False when line (as received, with or without CR LF) answers no command.
bool ReadReply(std::u16string_view line, CommandReply& reply);

// Airoha modules take PAIR commands in place of PMTK ones; any PAIR line tells one.
bool SpeaksPair(std::u16string_view line);
