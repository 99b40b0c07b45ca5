#include "nmea/SentenceIntake.h"

SentenceIntake::SentenceIntake(SkyData& sky, IntakeHost& host) : sky(sky), host(host) {}

int SentenceIntake::ParseSentence(const char16_t* line)
{
    host.AppendToConsole(line);
    return 1;
}

void SentenceIntake::RestartFirstFixClock()
{
    fixReached = 0;
    ttffStart = 0;
}

void SentenceIntake::ArmReenable() {}
