// The one line-assembly rule (reader thread, batch decoder, fuzzer), fed byte by byte.
#include "nmea/LineAssembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Assemble(LineAssembler& assembler, const std::string& bytes) {
    std::vector<std::u16string> lines;
    for (const char byte : bytes) {
        if (assembler.Add(LineAssembler::FromByte(static_cast<uint8_t>(byte))) ==
            LineAssembler::Step::LineComplete) {
            lines.emplace_back(assembler.Text());
        }
    }
    return lines;
}

std::vector<std::u16string> AssembleInChunks(const std::string& bytes, size_t chunk) {
    LineAssembler assembler;
    std::vector<std::u16string> lines;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const size_t size = std::min(chunk, bytes.size() - at);
        assembler.AddBytes(data + at, size,
                           [&lines](const char16_t* line) { lines.emplace_back(line); });
    }
    return lines;
}

std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
};

TEST(LineAssembler, DeliversLinesByTheRules) {
    const std::string max(510, 'a');
    const std::string over(511, 'b');
    const Case cases[] = {
        {"carriage return kept", "$GPGGA,1*00\r\n", {u"$GPGGA,1*00\r\n"}},
        {"line feed alone", "$A\n$B\n", {u"$A\n", u"$B\n"}},
        {"510 characters and the line feed", max + "\n", {Widen(max + "\n")}},
        {"a line feed after 511 characters is dropped", over + "\nok\n", {u"ok\n"}},
        {"the byte after 511 characters is dropped", over + "Xrest\n", {u"rest\n"}},
        {"the rest of a long line arrives on its own",
         std::string(600, 'c') + "\n",
         {Widen(std::string(600 - 512, 'c') + "\n")}},
        {"no line feed, no line", "$GPRMC,partial", {}},
        // Long enough to be taken sixteen bytes at a time where that is done.
        {"high bytes keep their sign in a long run",
         std::string(20, '\x80') + "\xff\x7f\n",
         {std::u16string(20, char16_t(0xFF80)) + char16_t(0xFFFF) + u"\x7f\n"}},
    };
    for (const Case& c : cases) {
        LineAssembler assembler;
        EXPECT_EQ(Assemble(assembler, c.bytes), c.lines) << c.name;
        // In runs, as a read hands them over: the rule must not depend on where a read ends.
        for (const size_t chunk : {size_t{1}, size_t{7}, size_t{509}, c.bytes.size()}) {
            EXPECT_EQ(AssembleInChunks(c.bytes, chunk), c.lines) << c.name << ", chunk " << chunk;
        }
    }
}

TEST(LineAssembler, ExtendsTheSignOfHighBytesAndKeepsNul) {
    LineAssembler assembler;
    const std::vector<std::u16string> lines =
        Assemble(assembler, std::string("\x80\xff\x7f\0z\n", 6));
    ASSERT_EQ(lines.size(), 1u);
    // The text stops at the NUL for anyone reading it as a string; the units before it show the
    // sign extension.
    EXPECT_EQ(lines[0], std::u16string({char16_t(0xFF80), char16_t(0xFFFF), char16_t(0x7F)}));
    EXPECT_EQ(assembler.Text()[4], u'z');
    EXPECT_EQ(assembler.Text()[5], u'\n');
}

TEST(LineAssembler, ResetDropsThePartialLine) {
    LineAssembler assembler;
    Assemble(assembler, "$GPGSV,3,1,");
    assembler.Reset(); // silence on the port
    EXPECT_EQ(Assemble(assembler, "12*7B\r\n"), std::vector<std::u16string>{u"12*7B\r\n"});
}

} // namespace
