// Command line of the receiver simulator.
#pragma once

#include "Commands.h"
#include "Receiver.h"

#include <set>
#include <string>
#include <vector>

struct Options {
    std::string link;   // symlink to the pty's slave
    std::string device; // an existing serial device instead of a pty
    std::string output; // write a replay file instead of talking on a line
    std::string record; // every received byte is appended here
    std::string times;  // every write and read on the line, with its UNIX time in milliseconds
    double rate = 1;
    long long epochs = -1;
    double fixDelay = 6;
    long long startTime = 1797062400; // 2026-12-12 08:00:00 UTC
    bool gpsOnly = false;
    long badChecksumEvery = 0;
    long garbageEvery = 0;
    long nulEvery = 0;
    long longLineEvery = 0;
    long longLineLength = 10000;
    long silenceEvery = 0;
    long silenceMs = 300;
    long hangupAfter = 0;
    long hangupMs = 1000;
    unsigned seed = 1;
    bool modern = false;
    bool rmcFirst = false;
    bool scatter = false;
    long cn0Offset = 0;
    AckTable acks;
    std::vector<double> fixAfter; // fix delay after the 1st, 2nd, ... commanded restart
    double vanishAt = -1;         // seconds after the first opening; below 0: never
    double vanishFor = 5;
    long baud = 0; // 0: clean lines at any rate
    AidGains aidGains;
    std::set<long> dropAcks; // orbit upload acknowledgements, counted from 1
    std::set<long> spoilAcks;
    bool quietInBinary = false; // no NMEA while the binary protocol is on
    bool wire = false;          // bytes take their time on the line at --baud
};

// False (after printing why, or the help) when the program should end; exitCode says how.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);
