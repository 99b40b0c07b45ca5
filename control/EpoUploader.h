// An orbit upload on a thread of its own, so the window never waits on the port: it sees every
// byte the reader hears (as the session's tap, in front of the recorder), writes the packets
// itself and tells the Receiver window of its progress and its end.
#pragma once

#include "control/rules/EpoUpload.h"
#include "serial/LineTap.h"

#include <windows.h>

#include <string>

class PortSession;

// lParam of UM_EPO_UPLOAD: the whole sets of a file that ReadEpo found sound.
struct EpoUploadRequest {
    const std::string* records;
    size_t recordBytes;
};

// lParam of UM_EPO_DONE, which the window deletes.
struct EpoUploadOutcome {
    EpoUpload::Phase phase;
    bool portLost; // the port closed or went away under it
    std::u16string failure;
    int resends;
    bool storeKnown;
    EpoStore store;
};

class EpoUploader final : public LineTap {
public:
    EpoUploader(PortSession& session, LineTap& next) : session(session), next(next) {}
    ~EpoUploader();
    EpoUploader(const EpoUploader&) = delete;
    EpoUploader& operator=(const EpoUploader&) = delete;

    // Starts an upload whose progress (UM_EPO_PROGRESS) and end (UM_EPO_DONE) go to window;
    // false while one runs or with no port open.
    bool Start(HWND window, const EpoUploadRequest& request);
    // The module is put back into NMEA; UM_EPO_DONE follows.
    void Cancel();

    void Received(const char* bytes, size_t size, int64_t unixMs) override;
    void Written(const char* bytes, size_t size, int64_t unixMs) override;
    void Note(const char* text, int64_t unixMs) override;
    void SessionClosed() override;

private:
    static DWORD WINAPI Run(void* uploader);
    void Upload();
    // False once the port is closed or gone.
    bool Write(const std::string& bytes);
    // Ends a thread that has finished or been told to.
    void Join();

    PortSession& session;
    LineTap& next;
    HWND window = nullptr;
    EpoUpload* upload = nullptr; // the thread's, while it runs
    LONG generation = 0;         // the port's when the upload started
    HANDLE thread = nullptr;
    HANDLE wake = nullptr; // bytes came, or a cancel
    SRWLOCK lock = SRWLOCK_INIT;
    std::string heard; // under lock: bytes not yet taken by the thread
    bool listening = false;
    bool cancelled = false;
};
