#include "Link.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int kHangUpPollMs = 20;

struct Speed {
    speed_t code;
    long baud;
};
constexpr Speed kSpeeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                             {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};

} // namespace

bool Link::OpenPty(const std::string& path) {
    Close();
    fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        std::perror("gpssim: pty");
        return false;
    }
    // Raw on both sides: no echo of commands, no CR/LF translation.
    termios mode{};
    tcgetattr(fd, &mode);
    cfmakeraw(&mode);
    tcsetattr(fd, TCSANOW, &mode);
    slavePath = ptsname(fd);
    pty = true;
    // Until its slave has been opened once, a master does not report the hang-up that tells
    // PeerPresent that nobody listens.
    const int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        close(slave);
    }
    linkPath = path;
    if (!linkPath.empty()) {
        unlink(linkPath.c_str());
        if (symlink(slavePath.c_str(), linkPath.c_str()) != 0) {
            std::perror("gpssim: symlink");
            return false;
        }
    }
    return true;
}

bool Link::OpenDevice(const std::string& path) {
    Close();
    fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        std::perror("gpssim: device");
        return false;
    }
    termios mode{};
    if (tcgetattr(fd, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(fd, TCSANOW, &mode);
    }
    slavePath = path;
    pty = false;
    return true;
}

void Link::Close() {
    // The link goes first, so whoever sees the line fail finds no port to open again either.
    if (!linkPath.empty()) {
        unlink(linkPath.c_str());
        linkPath.clear();
    }
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

bool Link::PeerPresent() const {
    if (fd < 0) {
        return false;
    }
    if (!pty) {
        return true;
    }
    // A pty master reports a hang-up while no process has the slave open.
    pollfd probe{fd, POLLOUT, 0};
    return poll(&probe, 1, 0) >= 0 && (probe.revents & POLLHUP) == 0;
}

void Link::Write(const std::string& bytes) {
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            // The reader is slow: wait a little for room, as a UART would keep sending.
            pollfd room{fd, POLLOUT, 0};
            if (poll(&room, 1, 200) > 0 && (room.revents & POLLOUT)) {
                continue;
            }
        }
        return;
    }
}

void Link::Read(std::string& received, int timeoutMs) {
    if (fd < 0) {
        usleep(static_cast<useconds_t>(timeoutMs) * 1000);
        return;
    }
    pollfd input{fd, POLLIN, 0};
    if (poll(&input, 1, timeoutMs) <= 0 || (input.revents & POLLIN) == 0) {
        if (input.revents & POLLHUP) {
            // Nobody has the port open; look again soon so an opening is seen at once.
            usleep(static_cast<useconds_t>(std::min(timeoutMs, kHangUpPollMs)) * 1000);
        }
        return;
    }
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        received.append(buffer, static_cast<size_t>(n));
    }
}

long Link::LineSpeed() const {
    termios mode{};
    if (fd < 0 || tcgetattr(fd, &mode) != 0) {
        return 0;
    }
    const speed_t code = cfgetospeed(&mode);
    for (const Speed& speed : kSpeeds) {
        if (speed.code == code) {
            return speed.baud;
        }
    }
    return 0;
}
