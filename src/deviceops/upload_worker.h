#pragma once

#include <memory>
#include <string>

#include "deviceops/upload_engine.h"
#include "deviceops/upload_file.h"

namespace nodequest {

enum class UploadKind { Firmware, Configuration };

// What every device's worker of one run shares (read only).
struct UploadJob {
    UploadKind kind = UploadKind::Firmware;
    std::string username;
    std::string password;
    std::shared_ptr<const UploadFile> file;
    std::string fileName;  // as sent to the device
    bool severalDevices = false;
};

// How one device's worker ended: its status text (with one device, the message text), whether the upload
// finished, and whether the device refused the credentials (the sign-in password is then emptied).
struct UploadWorkerOutcome {
    std::string text;
    bool finished = false;
    bool credentialsRefused = false;
};

// Probe, check, announce and upload for one device, on the record made for it.
UploadWorkerOutcome RunUploadWorker(const UploadJob& job, THttpConnect& record, const std::string& ip,
                                    const std::string& port);

}  // namespace nodequest
