// TAG blocks of NMEA 0183 version 4 ("\s:host,c:1765600000.123*hh\"): the host time and source
// that a session recording puts before each line, written and read here for the recorder, the
// replay reader and the batch decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The source a recording gives to the lines that the program itself wrote to the module.
constexpr std::string_view kHostSource = "host";
// The text of the block before received bytes that no line feed of the receiver ended (the port
// went, the recording stopped, junk ran past the longest line): the file's line end after them
// is the recorder's own.
constexpr std::string_view kCutText = "cut";

// A recorded line, its TAG block and line end included, holds at most this many bytes: the
// recorder cuts what it hears into lines that fit, and a reader takes a line led by '\' that is
// any longer for an ordinary one, however the file is read.
constexpr size_t kLongestRecordedLine = 4096;
// Longer than any block the standard allows (80 characters with the sentence); a '\' further
// away opens no block.
constexpr size_t kLongestTagBlock = 256;

struct TagFields {
    bool hasTime = false;
    int64_t unixMs = 0;      // c: UNIX time; the fraction after the seconds, kept to milliseconds
    std::string_view source; // s:
    std::string_view text;   // t:
};

struct TagBlocks {
    size_t length = 0;   // characters the leading blocks take; the sentence starts there
    size_t blocks = 0;   // how many blocks that is
    size_t rejected = 0; // of them, with a wrong checksum: their fields are ignored
    TagFields fields;    // from the blocks that passed; the first block giving a field wins
};

// Appends one block with the time as "c:<seconds>.<milliseconds>", and s: and t: when not empty.
// source and text must hold none of '\', '*' and ','.
void AppendTagBlock(std::string& out, int64_t unixMs, std::string_view source,
                    std::string_view text);

// Reads the blocks at the start of line. A '\' that opens no complete "\...*hh\" block is part of
// the sentence; fields a block does not know are skipped.
TagBlocks ReadTagBlocks(std::string_view line);
