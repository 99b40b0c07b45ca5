// The simulator's end of the serial line: the master of a pty pair whose slave is published
// under a chosen path (a Wine dosdevices entry such as .../dosdevices/com7), or a given device.
#pragma once

#include <string>

class Link {
public:
    ~Link() { Close(); }

    // A fresh pty pair; linkPath (if not empty) becomes a symlink to its slave.
    bool OpenPty(const std::string& linkPath);
    bool OpenDevice(const std::string& path);
    // Drops the line like an unplugged bridge: the other side's reads fail from now on.
    void Close();

    // A program has the slave open (always true for a device).
    bool PeerPresent() const;
    // Writes what the line takes now; the rest is lost, as on a line nobody reads.
    void Write(const std::string& bytes);
    // Waits up to timeoutMs for received bytes and appends them to `received`.
    void Read(std::string& received, int timeoutMs);

    // The speed the other side set on the line, in baud; 0 when unknown.
    long LineSpeed() const;

    const std::string& SlavePath() const { return slavePath; }

private:
    int fd = -1;
    bool pty = false;
    std::string slavePath;
    std::string linkPath;
};
