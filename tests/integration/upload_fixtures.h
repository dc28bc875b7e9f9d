#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deviceops/upload_progress.h"
#include "sim/cgi_device_config.h"
#include "support/progress_recorder.h"
#include "support/reference_digest.h"
#include "support/test_system.h"

namespace nodequest::testing_support {

// SHA-256 of the bytes by the system's cryptography, an independent reference for what the devices received.
inline std::string Sha256Hex(const std::string& bytes) {
    return ReferenceSha256(bytes);
}

// Bytes that exercise every value and cross many send chunks.
inline std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    }
    return bytes;
}

// Why a device that drops the connection mid-upload cannot be told here from one that took the file and
// restarts; empty when it can. The client may have sent the whole file before the drop reaches it, and then
// only the reset that follows tells the two apart.
inline std::string WhyADropMidUploadIsNotSeen(sim::UploadFault fault) {
    return fault == sim::UploadFault::CloseMidUpload ? test::MissingAbility(test::Ability::kResetAfterSend)
                                                     : std::string();
}

// A temporary file holding the bytes, removed at the end of the test. Each test process keeps its files in
// a folder of its own: ctest runs tests side by side, and one test must never rewrite or remove the file
// another is about to upload.
class TempFile {
  public:
    TempFile(const std::string& name, const std::string& bytes)
        : m_folder(std::filesystem::path(::testing::TempDir()) /
                   ("nodequest-" + std::to_string(test::ProcessNumber()))),
          m_path((m_folder / name).string()) {
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempFile() {
        std::remove(m_path.c_str());
        std::error_code ignored;
        std::filesystem::remove(m_folder, ignored);  // only once the process's last file is gone
    }
    const std::string& path() const { return m_path; }

  private:
    std::filesystem::path m_folder;
    std::string m_path;
};

}  // namespace nodequest::testing_support
