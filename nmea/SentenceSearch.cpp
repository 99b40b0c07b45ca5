#include "nmea/SentenceSearch.h"

#include "nmea/Checksum.h"

namespace {

const char16_t* NextDollar(const char16_t* from, const char16_t* end) {
    for (const char16_t* p = from; p < end; ++p) {
        if (*p == u'$') {
            return p;
        }
    }
    return nullptr;
}

CarriedSentence Candidate(const char16_t* dollar, const char16_t* end) {
    const Address address = AddressOf(dollar);
    const size_t length = static_cast<size_t>(end - address.sentence);
    return {dollar, address, ChecksumPasses(address.sentence, length)};
}

} // namespace

CarriedSentence SentenceOf(const char16_t* line, size_t length) {
    const char16_t* const end = line + length;
    const char16_t* dollar = line[0] == u'$' ? line : NextDollar(line, end);
    if (dollar == nullptr) {
        return {line, AddressOf(line), ChecksumPasses(line, length)};
    }
    const CarriedSentence first = Candidate(dollar, end);
    if (first.checksumRight) {
        return first;
    }
    for (dollar = NextDollar(first.address.sentence + 1, end); dollar != nullptr;
         dollar = NextDollar(dollar + 1, end)) {
        const CarriedSentence later = Candidate(dollar, end);
        if (later.checksumRight) {
            return later;
        }
    }
    return first;
}
