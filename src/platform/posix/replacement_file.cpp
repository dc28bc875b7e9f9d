#include "platform/replacement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace nodequest {
namespace {

constexpr int kNameAttempts = 100;

// A hidden name beside the destination that no other writer of this process or another one uses.
std::filesystem::path temporaryName(const std::filesystem::path& destination) {
    static std::atomic<unsigned> counter{0};
    const std::string suffix = "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".part";
    return destination.parent_path() / ("." + destination.filename().string() + suffix);
}

}  // namespace

ReplacementFile::ReplacementFile(std::filesystem::path destination, unsigned mode)
    : m_destination(std::move(destination)) {
    for (int attempt = 0; attempt < kNameAttempts && m_descriptor < 0; ++attempt) {
        m_temporary = temporaryName(m_destination);
        m_descriptor = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
}

ReplacementFile::~ReplacementFile() {
    if (isOpen()) {
        closeFile();
        ::unlink(m_temporary.c_str());
    }
}

void ReplacementFile::write(std::string_view bytes) {
    while (isOpen() && !m_failed && !bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            m_failed = true;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool ReplacementFile::commit() {
    if (!isOpen()) {
        return false;
    }
    // Some file systems report a full disk only when the data is flushed or the file closed.
    const bool complete = !m_failed && ::fsync(m_descriptor) == 0 && closeFile();
    if (!complete || std::rename(m_temporary.c_str(), m_destination.c_str()) != 0) {
        if (isOpen()) {
            closeFile();
        }
        ::unlink(m_temporary.c_str());
        return false;
    }
    return true;
}

bool ReplacementFile::closeFile() {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return ::close(descriptor) == 0;
}

}  // namespace nodequest
