// One run of the simulator: paces epochs onto a line (or into a replay file), injects the chosen
// faults and answers the commands that come back.
#pragma once

#include "EpoIntake.h"
#include "Link.h"
#include "Options.h"
#include "Receiver.h"

#include <cstdio>
#include <random>
#include <string>

class Simulator {
public:
    explicit Simulator(const Options& options);
    ~Simulator();

    int RunOnLine();       // until stopped or --epochs are sent
    int WriteReplayFile(); // --output

private:
    // Sends one sentence with the faults chosen for its number.
    void SendSentence(std::string sentence);
    void Emit(const std::string& bytes);
    // --times: kind 'S' for bytes sent, 'R' for bytes received.
    void LogTimed(char kind, const std::string& bytes);
    void Answer(const std::string& command, double now);
    void TakeCommands(double now);
    void TakeBinary();
    void HangUp();
    // Opens the line again after a hang-up or a vanishing, under the same --link.
    void Reopen();
    // Goes away at --vanish-at and comes back --vanish-for later; true while away.
    bool Vanished(double now);
    // The other side reads at another rate than the module speaks.
    bool RatesDiffer() const;
    // --wire: waits while `size` bytes cross the line in that direction.
    void CrossWire(double& lineFree, size_t size);

    const Options& options;
    Receiver receiver;
    EpoIntake epo;
    bool binary = false; // the host switched the module to the binary protocol
    Link link;
    std::FILE* output = nullptr;
    std::FILE* record = nullptr;
    std::FILE* times = nullptr;
    std::mt19937 random;
    std::string received;
    std::string lastWhole; // the last sentence sent in full
    long sentenceCount = 0;
    bool hungUp = false;
    long lineSpeed = 0;
    double firstOpenAt = -1; // when a program first opened the line
    double returnAt = -1;    // while vanished: when the line comes back
    bool vanishDone = false;
    double sendingUntil = 0;   // --wire: when the line out is free again
    double receivingUntil = 0; // and the line in
};
