#include "control/EpoUploader.h"

#include "base/Messages.h"
#include "base/SrwLockGuard.h"
#include "nmea/LineAssembler.h"
#include "serial/PortSession.h"

#include <memory>

namespace {

// How often the thread looks at the clock while nothing arrives: the upload's timeouts are
// ten times longer.
constexpr DWORD kTickMs = 10;

} // namespace

EpoUploader::~EpoUploader() {
    Cancel();
    Join();
}

bool EpoUploader::Start(HWND target, const EpoUploadRequest& request) {
    // One that still runs is never waited for here: the window's thread would stand still.
    if (thread != nullptr && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) {
        return false;
    }
    Join();
    if (!session.IsOpen() || session.ReplayOpen()) {
        return false;
    }
    if (wake == nullptr) {
        wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    window = target;
    generation = session.Generation();
    upload = new EpoUpload(*request.records, request.recordBytes, session.BaudRate());
    {
        SrwLockGuard guard(lock);
        heard.clear();
        listening = true;
        cancelled = false;
    }
    thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    if (thread == nullptr) {
        delete upload;
        upload = nullptr;
        listening = false;
        return false;
    }
    return true;
}

void EpoUploader::Cancel() {
    SrwLockGuard guard(lock);
    cancelled = true;
    if (wake != nullptr) {
        SetEvent(wake);
    }
}

void EpoUploader::Join() {
    if (thread == nullptr) {
        return;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
}

DWORD WINAPI EpoUploader::Run(void* uploader) {
    static_cast<EpoUploader*>(uploader)->Upload();
    return 0;
}

bool EpoUploader::Write(const std::string& bytes) {
    return bytes.empty() || session.WriteBytes(bytes.data(), bytes.size(), generation);
}

void EpoUploader::Upload() {
    std::unique_ptr<EpoUpload> owned(upload);
    EpoUpload& job = *owned;
    LineAssembler line;
    size_t shown = 0;
    bool written = Write(job.Start(GetTickCount()));
    bool lost = false;
    while (!job.Finished()) {
        WaitForSingleObject(wake, kTickMs);
        std::string bytes;
        bool cancel = false;
        {
            SrwLockGuard guard(lock);
            bytes.swap(heard);
            cancel = cancelled;
        }
        if (!written || session.Generation() != generation) {
            job.Lost();
            lost = true;
            break;
        }
        if (cancel) {
            Write(job.Cancel());
            break;
        }
        std::string text;
        std::string out = job.OnBytes(bytes.data(), bytes.size(), GetTickCount(), text);
        // The lines heard meanwhile are shown by the reader; the upload looks for $PMTK707.
        line.AddBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                      [&](const char16_t* heardLine) { out += job.OnLine(heardLine); });
        out += job.OnTick(GetTickCount());
        written = Write(out);
        if (job.PacketsAcknowledged() != shown) {
            shown = job.PacketsAcknowledged();
            PostMessageW(window, UM_EPO_PROGRESS, shown, static_cast<LPARAM>(job.PacketCount()));
        }
    }
    {
        SrwLockGuard guard(lock);
        listening = false;
    }
    auto* outcome = new EpoUploadOutcome{
        job.CurrentPhase(), lost, job.Failure(), job.Resends(), job.StoreKnown(), job.Store()};
    if (!PostMessageW(window, UM_EPO_DONE, 0, reinterpret_cast<LPARAM>(outcome))) {
        delete outcome;
    }
}

void EpoUploader::Received(const char* bytes, size_t size, int64_t unixMs) {
    {
        SrwLockGuard guard(lock);
        if (listening) {
            heard.append(bytes, size);
            SetEvent(wake);
        }
    }
    next.Received(bytes, size, unixMs);
}

void EpoUploader::Written(const char* bytes, size_t size, int64_t unixMs) {
    next.Written(bytes, size, unixMs);
}

void EpoUploader::Note(const char* text, int64_t unixMs) {
    next.Note(text, unixMs);
}

void EpoUploader::SessionClosed() {
    next.SessionClosed();
}
