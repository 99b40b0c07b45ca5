#include "Simulator.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

double Seconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kGarbageBytes = 64;
// After a program opens the port it purges what arrived before; the first epoch waits for that.
constexpr double kFirstEpochAfterOpen = 0.3;

} // namespace

Simulator::Simulator(const Options& options)
    : options(options), receiver(options.fixDelay, options.startTime), random(options.seed) {
    receiver.SetGpsOnly(options.gpsOnly);
    if (!options.record.empty()) {
        record = std::fopen(options.record.c_str(), "ab");
    }
}

Simulator::~Simulator() {
    if (record) {
        std::fclose(record);
    }
    if (output) {
        std::fclose(output);
    }
}

void Simulator::Emit(const std::string& bytes) {
    if (output) {
        std::fwrite(bytes.data(), 1, bytes.size(), output);
    } else {
        link.Write(bytes);
    }
}

void Simulator::SendSentence(std::string sentence) {
    const long n = ++sentenceCount;
    auto every = [n](long period) { return period > 0 && n % period == 0; };
    if (every(options.badChecksumEvery)) {
        const size_t star = sentence.rfind('*');
        sentence[star + 1] = sentence[star + 1] == '0' ? '1' : '0';
    }
    if (every(options.nulEvery)) {
        sentence[sentence.size() / 2] = '\0';
    }
    const size_t half = sentence.size() / 2;
    if (options.hangupAfter > 0 && n == options.hangupAfter + 1 && !hungUp && !output) {
        Emit(sentence.substr(0, half));
        HangUp();
        return;
    }
    lastWhole = sentence;
    if (every(options.silenceEvery)) {
        Emit(sentence.substr(0, half));
        std::this_thread::sleep_for(std::chrono::milliseconds(options.silenceMs));
        Emit(sentence.substr(half));
    } else {
        Emit(sentence);
    }
    if (every(options.garbageEvery)) {
        std::string garbage(kGarbageBytes, '\0');
        for (char& c : garbage) {
            c = static_cast<char>(random() & 0xFF);
        }
        garbage[kGarbageBytes / 3] = '\n';
        garbage[kGarbageBytes / 2] = '\0';
        Emit(garbage);
    }
    if (every(options.longLineEvery)) {
        std::string line(static_cast<size_t>(options.longLineLength), 'x');
        for (char& c : line) {
            c = static_cast<char>('A' + random() % 26);
        }
        Emit(line + "\r\n");
    }
}

void Simulator::HangUp() {
    hungUp = true;
    link.Close();
    std::printf("gpssim: hung up after %s", lastWhole.c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(options.hangupMs));
    if (link.OpenPty(options.link)) {
        std::printf("gpssim: back on %s\n", link.SlavePath().c_str());
        std::fflush(stdout);
    }
}

void Simulator::Answer(const std::string& command, double now) {
    if (command == "$PMTK605*31") {
        Emit(Receiver::WithChecksum("PMTK705,STW_SIM_1.4.2_3333_26121200,0001,20261212,1.0"));
    } else if (command == "$PMTK103*30" || command == "$PMTK104*37") {
        receiver.Restart(now);
        Emit(Receiver::WithChecksum("PMTK010,001"));
    } else if (command == "$PMTK353,1,0,0,0,0*2A") {
        receiver.SetGpsOnly(true);
        Emit(Receiver::WithChecksum("PMTK001,353,3,1,0,0,0,0,1"));
    } else if (command == "$PSRF151,01*0F") {
        Emit(Receiver::WithChecksum("PSRF151,WAAS Enable"));
    } else if (command == "$PSRF151,00*0E") {
        Emit(Receiver::WithChecksum("PSRF151,WAAS Disable"));
    }
}

void Simulator::TakeCommands(double now) {
    size_t end;
    while ((end = received.find('\n')) != std::string::npos) {
        std::string command = received.substr(0, end);
        received.erase(0, end + 1);
        if (!command.empty() && command.back() == '\r') {
            command.pop_back();
        }
        Answer(command, now);
    }
}

int Simulator::RunOnLine() {
    const bool opened =
        options.device.empty() ? link.OpenPty(options.link) : link.OpenDevice(options.device);
    if (!opened) {
        return 1;
    }
    std::printf("gpssim: on %s\n", link.SlavePath().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    const double period = 1 / options.rate;
    double nextEpoch = Seconds();
    bool peerWasPresent = false;
    long long epochs = 0;
    while (!stopRequested && (options.epochs < 0 || epochs < options.epochs)) {
        const bool peerPresent = link.PeerPresent();
        if (peerPresent && !peerWasPresent) {
            receiver.Restart(Seconds());
            nextEpoch = Seconds() + kFirstEpochAfterOpen;
        }
        peerWasPresent = peerPresent;
        const long speed = link.LineSpeed();
        if (peerPresent && speed != lineSpeed) {
            lineSpeed = speed;
            std::printf("gpssim: line at %ld baud\n", speed);
            std::fflush(stdout);
        }

        const double now = Seconds();
        if (now >= nextEpoch) {
            if (peerPresent) {
                for (const std::string& sentence : receiver.Epoch(now)) {
                    SendSentence(sentence);
                }
                ++epochs;
            }
            nextEpoch += period;
            if (nextEpoch < now) {
                nextEpoch = now + period; // a slow reader held us up: do not catch up in a burst
            }
        }
        const size_t before = received.size();
        const double wait = nextEpoch - Seconds();
        link.Read(received, wait > 0 ? static_cast<int>(wait * 1000) + 1 : 0);
        if (record && received.size() > before) {
            std::fwrite(received.data() + before, 1, received.size() - before, record);
            std::fflush(record);
        }
        TakeCommands(Seconds());
    }
    link.Close();
    return 0;
}

int Simulator::WriteReplayFile() {
    output = std::fopen(options.output.c_str(), "wb");
    if (!output) {
        std::perror("gpssim: output");
        return 1;
    }
    for (long long epoch = 0; epoch < options.epochs; ++epoch) {
        for (const std::string& sentence : receiver.Epoch(epoch / options.rate)) {
            SendSentence(sentence);
        }
    }
    return std::fclose(std::exchange(output, nullptr)) == 0 ? 0 : 1;
}
