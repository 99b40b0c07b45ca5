/*
 * Wraps a body in $, an XOR checksum of the body alone, and CR LF.
 */
#include "Checksum.h"

#include "nmea/Checksum.h"

std::string WithChecksum(const std::string& body) {
    std::string sentence = "$" + body;
    AppendChecksum(sentence, XorOfUnits(std::string_view(body)));
    return sentence + "\r\n";
}
