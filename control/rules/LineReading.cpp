#include "control/rules/LineReading.h"

LineReading ReadLine(std::u16string_view line) {
    const LeadingFields fields = SplitLeadingFields(line);
    LineReading reading;
    reading.answers = ReadReply(fields, reading.reply);
    reading.fix = ReportedFix(fields);
    reading.speaksPair = SpeaksPair(fields);
    return reading;
}
