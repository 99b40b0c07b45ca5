// Commands typed for the receiver and the receiver's answers to them, as plain text rules
// (portable, so they are tested without a window).
#pragma once

#include "nmea/CommandLimit.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class FrameOutcome { Framed, Empty, TooLong };

// typed, without surrounding blanks, with "$" in front when it lacks one and "*hh" behind when it
// has no checksum of its own; a checksum that was typed stays as typed.
FrameOutcome FrameCommand(std::u16string_view typed, std::u16string& sentence);

// "$" + body + "*hh" with the computed checksum.
std::u16string WithChecksum(std::u16string_view body);

// The command's name as replies refer to it: "$PMTK220,1000*1F" gives "PMTK220".
std::u16string CommandName(std::u16string_view sentence);

// Restarts and baud changes: the modules answer them with nothing but a restart.
bool ExpectsNoReply(std::u16string_view name);

// A line's address and the two fields after it, found in one pass: all that replies and fix
// reports are read from.
struct LeadingFields {
    std::u16string_view line;    // without surrounding blanks
    std::u16string_view address; // "$PMTK001"
    std::u16string_view first;
    std::u16string_view second;
};
LeadingFields SplitLeadingFields(std::u16string_view line);

// A line's answer to an earlier command: to is the command's name ("PMTK220"), words what the
// answer means. An acknowledgement's flag gives a word; a data reply is its own words.
struct CommandReply {
    std::u16string to;
    std::u16string words;
};

// False when the line answers no command.
bool ReadReply(const LeadingFields& fields, CommandReply& reply);

// Airoha modules take PAIR commands in place of PMTK ones; any PAIR line tells one.
bool SpeaksPair(const LeadingFields& fields);
