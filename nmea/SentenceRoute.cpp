#include "nmea/SentenceRoute.h"

#include "nmea/FieldTable.h"

namespace {

constexpr size_t kLongestAddress = 15;

bool IsAddressUnit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool SameText(const char16_t* text, const char16_t* key, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != key[i]) {
            return false;
        }
    }
    return key[length] == u'\0';
}

} // namespace

Address AddressOf(const char16_t* line) {
    if (line[0] != u'$') {
        return {line, line, 0};
    }
    const char16_t* dollar = line;
    while (dollar[1] == u'$') {
        ++dollar;
    }
    const char16_t* text = dollar + 1;
    size_t length = 0;
    while (length <= kLongestAddress && IsAddressUnit(text[length])) {
        ++length;
    }
    const bool ended = text[length] == u',' || text[length] == u'*';
    return {dollar, text, ended && length <= kLongestAddress ? length : 0};
}

namespace {

// One row serves every talker: "$GPGSA" and "$GLGSA" take the same row, the talker recorded.
struct FormatterRow {
    const char16_t* formatter;
    Decoder decoder;
};
constexpr FormatterRow kFormatters[] = {
    {u"GGA", Decoder::Gga}, {u"RMC", Decoder::Rmc}, {u"GNS", Decoder::Gns},
    {u"GLL", Decoder::Gll}, {u"VTG", Decoder::Vtg}, {u"ZDA", Decoder::Zda},
    {u"GST", Decoder::Gst}, {u"GSA", Decoder::Gsa}, {u"GSV", Decoder::Gsv},
};

// BD and GB are both BeiDou's talkers, GQ and QZ both QZSS's.
struct TalkerRow {
    const char16_t* letters;
    Talker talker;
};
constexpr TalkerRow kTalkers[] = {
    {u"GP", Talker::Gp}, {u"GN", Talker::Gn}, {u"GL", Talker::Gl},
    {u"GA", Talker::Ga}, {u"BD", Talker::Bd}, {u"GB", Talker::Bd},
    {u"GQ", Talker::Qz}, {u"QZ", Talker::Qz}, {u"GI", Talker::Gi},
};

// Proprietary sentences ("$P" and a maker's letters) by their whole address.
struct ProprietaryRow {
    const char16_t* address;
    Route route;
};
constexpr ProprietaryRow kProprietary[] = {
    {u"PQGSV", {Decoder::Gsv, Talker::Pq}},
    {u"PQGSA", {Decoder::Gsa, Talker::Pq}},
};

constexpr size_t kTalkerLength = 2;
constexpr size_t kFormatterLength = 3;

} // namespace

Route RouteOf(const Address& address) {
    if (address.length == 0) {
        return {Decoder::None, Talker::Gp};
    }
    if (address.text[0] == u'P') {
        for (const ProprietaryRow& row : kProprietary) {
            if (SameText(address.text, row.address, address.length)) {
                return row.route;
            }
        }
        return {Decoder::None, Talker::Gp};
    }
    if (address.length != kTalkerLength + kFormatterLength) {
        return {Decoder::None, Talker::Gp};
    }
    Decoder decoder = Decoder::None;
    for (const FormatterRow& row : kFormatters) {
        if (SameText(address.text + kTalkerLength, row.formatter, kFormatterLength)) {
            decoder = row.decoder;
        }
    }
    if (decoder == Decoder::None) {
        return {Decoder::None, Talker::Gp};
    }
    for (const TalkerRow& row : kTalkers) {
        if (SameText(address.text, row.letters, kTalkerLength)) {
            return {decoder, row.talker};
        }
    }
    // A fix sentence of a talker no system owns ("$IIGGA") speaks for the whole receiver, as GN
    // does.
    if (decoder != Decoder::Gsa && decoder != Decoder::Gsv) {
        return {decoder, Talker::Gn};
    }
    return {Decoder::None, Talker::Gp};
}

bool IsPmtk705(const Address& address) {
    return SameText(address.text, u"PMTK705", address.length);
}

bool SentenceTimeOfDay(const Address& address, Decoder decoder, int32_t& milliseconds) {
    // $GPGLL,4916.45,N,12311.12,W,225444,A  : the only one whose time is not field 1.
    int timeField = 1;
    switch (decoder) {
    case Decoder::Gga:
    case Decoder::Rmc:
    case Decoder::Gns:
    case Decoder::Zda: break;
    case Decoder::Gll: timeField = 5; break;
    case Decoder::None:
    case Decoder::Vtg:
    case Decoder::Gst:
    case Decoder::Gsa:
    case Decoder::Gsv: return false;
    }
    const char16_t* field = address.text + address.length;
    for (int n = 0; n < timeField; ++n) {
        if (*field != u',') {
            return false;
        }
        ++field;
        if (n + 1 < timeField) {
            while (!IsLineEnd(*field) && *field != u',' && *field != u'*') {
                ++field;
            }
        }
    }
    size_t length = 0;
    while (!IsLineEnd(field[length]) && field[length] != u',' && field[length] != u'*') {
        ++length;
    }
    return ReadTimeOfDay(field, length, milliseconds);
}
