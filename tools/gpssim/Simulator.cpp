/*
 * Drives the simulated receiver either live on a pty or serial device (RunOnLine) or into a replay
 * file (WriteReplayFile). Each sentence of an epoch goes through SendSentence, which injects
 * faults by sentence count, then Emit. Emit writes to the file, or paces the bytes at the baud
 * rate, garbles them if the line speed differs, logs them and writes them to the link. Bytes read
 * back are paced, logged, recorded and appended to `received`. TakeCommands splits them into
 * command lines for Answer, or passes them to the orbit-upload handler while `binary` is set.
 */
#include "Simulator.h"

#include "Uart.h"
#include "control/rules/EpoFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

namespace {

// Only a sig_atomic_t flag is written in the handler; the loop polls it.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// The clock is monotonic and counts from the first call, so changing the wall clock never moves
// epochs or pacing.
double Seconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kGarbageBytes = 64;
// After a program opens the port it purges what arrived before; the first epoch waits for that.
constexpr double kFirstEpochAfterOpen = 0.3;
// While the line is away, how often it looks whether to come back.
constexpr int kAwayPollMs = 20;
constexpr int kBitsPerByte = 10; // start, 8 data bits, stop

} // namespace

// If the record or times file fails to open, its pointer stays null and that logging is skipped.
Simulator::Simulator(const Options& options)
    : options(options), receiver(options.fixDelay, options.startTime),
      epo(options.dropAcks, options.spoilAcks), random(options.seed) {
    receiver.SetAidGains(options.aidGains);
    receiver.SetGpsOnly(options.gpsOnly);
    receiver.SetModern(options.modern);
    receiver.SetRmcFirst(options.rmcFirst);
    receiver.SetScatter(options.scatter);
    receiver.SetCn0Offset(static_cast<int>(options.cn0Offset));
    receiver.SetFixAfter(options.fixAfter);
    if (!options.record.empty()) {
        record = std::fopen(options.record.c_str(), "ab");
    }
    if (!options.times.empty()) {
        times = std::fopen(options.times.c_str(), "ab");
    }
}

// WriteReplayFile nulls `output` after closing it, so it is not closed twice here.
Simulator::~Simulator() {
    if (record) {
        std::fclose(record);
    }
    if (times) {
        std::fclose(times);
    }
    if (output) {
        std::fclose(output);
    }
}

// lineFree is when the line finishes what was already queued in that direction. A new write starts
// at the later of that time and now. Example: 115 bytes at 9600 baud take 1150/9600 = 0.12 s, and
// the call sleeps until they are done.
void Simulator::CrossWire(double& lineFree, size_t size) {
    if (!options.wire || size == 0) {
        return;
    }
    lineFree = std::max(lineFree, Seconds()) +
               static_cast<double>(size * kBitsPerByte) / static_cast<double>(options.baud);
    std::this_thread::sleep_for(std::chrono::duration<double>(lineFree - Seconds()));
}

// The replay file gets the exact bytes, with no pacing, garbling or logging. On a line, the log
// holds what was actually written, after any garbling.
void Simulator::Emit(const std::string& bytes) {
    if (output) {
        std::fwrite(bytes.data(), 1, bytes.size(), output);
    } else {
        CrossWire(sendingUntil, bytes.size());
        const std::string sent = RatesDiffer() ? ReadAtRate(bytes, options.baud, lineSpeed) : bytes;
        LogTimed('S', sent);
        link.Write(sent);
    }
}

// Each entry is a header of milliseconds, kind and size, then the raw bytes. Each entry is
// flushed, so the log survives a kill.
void Simulator::LogTimed(char kind, const std::string& bytes) {
    if (!times || bytes.empty()) {
        return;
    }
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::fprintf(times, "%lld %c %zu\n", ms, kind, bytes.size());
    std::fwrite(bytes.data(), 1, bytes.size(), times);
    std::fflush(times);
}

// Garbling applies only when both rates are known and differ; a baud of 0 keeps lines clean.
bool Simulator::RatesDiffer() const {
    return options.baud > 0 && lineSpeed > 0 && lineSpeed != options.baud;
}

// n counts every sentence from 1, and every(p) holds on each p-th one; with badChecksumEvery 5,
// sentences 5, 10 and so on get a bad checksum. The first checksum digit flips to '1' if it was
// '0', else to '0'.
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
    // Happens once, on sentence hangupAfter+1: half the sentence goes out before the line drops.
    // This never happens when writing a file.
    if (options.hangupAfter > 0 && n == options.hangupAfter + 1 && !hungUp && !output) {
        Emit(sentence.substr(0, half));
        HangUp();
        return;
    }
    // HangUp prints this, the last sentence begun in full.
    lastWhole = sentence;
    if (every(options.silenceEvery)) {
        Emit(sentence.substr(0, half));
        std::this_thread::sleep_for(std::chrono::milliseconds(options.silenceMs));
        Emit(sentence.substr(half));
    } else {
        Emit(sentence);
    }
    if (every(options.garbageEvery)) {
        // 64 random bytes, with a newline at byte 21 and a NUL at byte 32, so a reader meets a
        // line break inside the garbage.
        std::string garbage(kGarbageBytes, '\0');
        for (char& c : garbage) {
            c = static_cast<char>(random() & 0xFF);
        }
        garbage[kGarbageBytes / 3] = '\n';
        garbage[kGarbageBytes / 2] = '\0';
        Emit(garbage);
    }
    if (every(options.longLineEvery)) {
        // Random capital letters of the configured length, ended by CR LF.
        std::string line(static_cast<size_t>(options.longLineLength), 'x');
        for (char& c : line) {
            c = static_cast<char>('A' + random() % 26);
        }
        Emit(line + "\r\n");
    }
}

// hungUp stays true, so this happens once. The sentence printed already ends in CR LF.
void Simulator::HangUp() {
    hungUp = true;
    link.Close();
    std::printf("gpssim: hung up after %s", lastWhole.c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(options.hangupMs));
    Reopen();
}

// Reopens the pty at the link path, or the device, matching RunOnLine.
void Simulator::Reopen() {
    const bool opened =
        options.device.empty() ? link.OpenPty(options.link) : link.OpenDevice(options.device);
    if (opened) {
        std::printf("gpssim: back on %s\n", link.SlavePath().c_str());
        std::fflush(stdout);
    }
}

// Vanishes only once, vanishAt seconds after the first opening. Example: first open at 2, vanishAt
// 10, vanishFor 5: the line closes at 12 or later and reopens at 17 or later. While returnAt is
// set the line stays away; vanishDone stops a repeat.
bool Simulator::Vanished(double now) {
    if (returnAt >= 0) {
        if (now < returnAt) {
            return true;
        }
        returnAt = -1;
        vanishDone = true;
        Reopen();
        return false;
    }
    if (vanishDone || options.vanishAt < 0 || firstOpenAt < 0 ||
        now < firstOpenAt + options.vanishAt) {
        return false;
    }
    link.Close();
    // A bus-powered module goes down with its bridge and comes back speaking NMEA.
    binary = false;
    // Half-received commands do not survive the outage.
    received.clear();
    returnAt = now + options.vanishFor;
    std::puts("gpssim: vanished");
    std::fflush(stdout);
    return true;
}

// The action takes effect before the reply lines go out, so an orbit-store reply comes ahead of
// them. Clearing the orbits also drops the receiver's orbit window.
void Simulator::Answer(const std::string& command, double now) {
    const Response answer = AnswerLine(command, options.acks);
    switch (answer.action) {
    case Response::Action::Restart: receiver.CommandedRestart(now); break;
    case Response::Action::GpsOnly: receiver.SetGpsOnly(true); break;
    case Response::Action::AidTime: receiver.AidTime(); break;
    case Response::Action::AidPosition: receiver.AidPosition(); break;
    case Response::Action::ClearEpo:
        epo.Clear();
        receiver.HoldOrbits(0, 0);
        break;
    case Response::Action::ToBinary: binary = true; break;
    case Response::Action::QueryEpo: Emit(epo.StoreReply()); break;
    case Response::Action::None: break;
    }
    for (const std::string& line : answer.lines) {
        Emit(line);
    }
}

// Take consumes the upload bytes and returns the reply. When binary mode ends, it sets `back` and
// leaves the bytes that followed in `after`.
void Simulator::TakeBinary() {
    bool back = false;
    std::string after;
    Emit(epo.Take(received, back, after));
    received = after;
    if (back) {
        binary = false;
        const EpoHeld& held = epo.Held();
        // The orbits are valid from the first set's hour to kEpoSetHours past the last. With no
        // sets, both times are equal, so nothing is held.
        const long long from = UtcOfGpsHour(held.firstHour);
        receiver.HoldOrbits(
            from, held.sets == 0 ? from : UtcOfGpsHour(held.lastHour) + kEpoSetHours * 3600);
        std::printf("gpssim: back to NMEA holding %d orbit sets\n", held.sets);
        std::fflush(stdout);
    }
}

// Leftover upload bytes are handled first. The loop stops whenever binary mode is on, so bytes
// after the switch never reach Answer. A line without its LF waits in `received`.
void Simulator::TakeCommands(double now) {
    if (binary) {
        TakeBinary();
    }
    size_t end;
    while (!binary && (end = received.find('\n')) != std::string::npos) {
        std::string command = received.substr(0, end);
        received.erase(0, end + 1);
        if (!command.empty() && command.back() == '\r') {
            command.pop_back();
        }
        Answer(command, now);
        if (binary) {
            std::puts("gpssim: binary protocol");
            std::fflush(stdout);
            TakeBinary();
        }
    }
}

// Returns 1 if the line cannot be opened, else 0 after a stop request or once the epoch count is
// reached; a negative count has no limit.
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
        // While away, poll every 20 ms. Clearing peerWasPresent makes the return count as a fresh
        // opening.
        if (Vanished(Seconds())) {
            peerWasPresent = false;
            link.Read(received, kAwayPollMs);
            continue;
        }
        const bool peerPresent = link.PeerPresent();
        // A new peer restarts the receiver. Its first epoch waits kFirstEpochAfterOpen.
        if (peerPresent && !peerWasPresent) {
            receiver.Restart(Seconds());
            nextEpoch = Seconds() + kFirstEpochAfterOpen;
            if (firstOpenAt < 0) {
                firstOpenAt = Seconds();
            }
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
            // Epochs are counted only when sent to a present peer.
            if (peerPresent && !(binary && options.quietInBinary)) {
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
        std::string arrived;
        const double wait = nextEpoch - Seconds();
        // The read waits until the next epoch, 1 ms longer so it does not wake just short of it,
        // or does not wait at all when the epoch is overdue.
        link.Read(arrived, wait > 0 ? static_cast<int>(wait * 1000) + 1 : 0);
        CrossWire(receivingUntil, arrived.size());
        LogTimed('R', arrived);
        if (record && !arrived.empty()) {
            std::fwrite(arrived.data(), 1, arrived.size(), record);
            std::fflush(record);
        }
        // At the wrong rate the module's UART garbles the commands as well.
        received += RatesDiffer() ? ReadAtRate(arrived, lineSpeed, options.baud) : arrived;
        TakeCommands(Seconds());
    }
    link.Close();
    return 0;
}

// Epoch k is at k/rate seconds, with no pacing and no restart, so the fix comes after fixDelay
// from time 0. A negative epoch count writes an empty file. Returns 1 if closing fails.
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
