// A week of EPO-II (28 sets, 299 packets) uploaded at 115,200 baud to the simulator, which lets
// bytes take their wire time both ways and answers each packet as soon as it is in. The time
// from the switch to binary to the module's $PMTK707 against the time the uploaded bytes need on
// the wire: the protocol's waiting, turnarounds and resends cost the difference.
#include "EpoFixture.h"
#include "control/rules/EpoUpload.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr long kBaud = 115200;
constexpr double kBitsPerByte = 10;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t TickMs() {
    return static_cast<uint32_t>(Now() * 1000);
}

// The simulator on a pty under `link`, quiet while the binary protocol is on.
pid_t StartSimulator(const std::string& link) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string baud = std::to_string(kBaud);
        execl(STELLWEN_GPSSIM, "gpssim", "--link", link.c_str(), "--baud", baud.c_str(), "--wire",
              "--quiet-in-binary", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int OpenLine(const std::string& link) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            termios mode{};
            tcgetattr(fd, &mode);
            cfmakeraw(&mode);
            cfsetspeed(&mode, B115200);
            tcsetattr(fd, TCSANOW, &mode);
            return fd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void WriteAll(int fd, const std::string& bytes, size_t& written) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            pollfd room{fd, POLLOUT, 0};
            poll(&room, 1, 10);
        }
    }
    written += bytes.size();
}

// One upload; false when it did not end with the module's answer.
bool Upload(int fd, const std::string& records, double& seconds, size_t& written) {
    EpoUpload upload(records, 72, kBaud);
    std::string lines;
    written = 0;
    const double start = Now();
    WriteAll(fd, upload.Start(TickMs()), written);
    while (!upload.Finished()) {
        pollfd input{fd, POLLIN, 0};
        poll(&input, 1, 1);
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        std::string reply;
        if (n > 0) {
            reply = upload.OnBytes(buffer, static_cast<size_t>(n), TickMs(), lines);
        }
        size_t end;
        while ((end = lines.find('\n')) != std::string::npos) {
            upload.OnLine(std::u16string(lines.begin(), lines.begin() + static_cast<long>(end)));
            lines.erase(0, end + 1);
        }
        reply += upload.OnTick(TickMs());
        WriteAll(fd, reply, written);
    }
    seconds = Now() - start;
    return upload.CurrentPhase() == EpoUpload::Phase::Done && upload.StoreKnown();
}

void BM_EpoUploadWeekAt115200(benchmark::State& state) {
    const std::string link = "/tmp/stellwen-epo-bench-" + std::to_string(getpid());
    const pid_t simulator = StartSimulator(link);
    const int fd = OpenLine(link);
    if (fd < 0) {
        state.SkipWithError("the simulator's line did not come up");
        kill(simulator, SIGTERM);
        waitpid(simulator, nullptr, 0);
        return;
    }
    // Past the first epoch the simulator sends on opening.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string records = EpoFixture(72, 28);
    double worst = 0;
    double wire = 0;
    for (auto _ : state) {
        double seconds = 0;
        size_t written = 0;
        if (!Upload(fd, records, seconds, written)) {
            state.SkipWithError("the upload did not complete");
            break;
        }
        wire = static_cast<double>(written) * kBitsPerByte / kBaud;
        worst = std::max(worst, seconds / wire);
        state.SetIterationTime(seconds);
    }
    state.counters["wire_s"] = wire;
    state.counters["worst_ratio"] = worst;
    close(fd);
    kill(simulator, SIGTERM);
    waitpid(simulator, nullptr, 0);
}
BENCHMARK(BM_EpoUploadWeekAt115200)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
