#include "platform/replacement_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

namespace nodequest {
namespace {

constexpr int kNameAttempts = 100;

// A name beside the destination that no other writer of this process or another one uses. The path is a
// wide one already, so the name keeps every character of the destination's.
std::filesystem::path temporaryName(const std::filesystem::path& destination) {
    static std::atomic<unsigned> counter{0};
    const std::wstring suffix =
        L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(counter++) + L".part";
    return destination.parent_path() / (L"." + destination.filename().wstring() + suffix);
}

// Windows knows only a read-only attribute: the file is read-only when nobody may write it.
int permissionOf(unsigned mode) {
    return (mode & 0222) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
}

}  // namespace

ReplacementFile::ReplacementFile(std::filesystem::path destination, unsigned mode)
    : m_destination(std::move(destination)) {
    for (int attempt = 0; attempt < kNameAttempts && m_descriptor < 0; ++attempt) {
        m_temporary = temporaryName(m_destination);
        m_descriptor =
            ::_wopen(m_temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     permissionOf(mode));
        if (m_descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
}

ReplacementFile::~ReplacementFile() {
    if (isOpen()) {
        closeFile();
        ::_wunlink(m_temporary.c_str());
    }
}

void ReplacementFile::write(std::string_view bytes) {
    while (isOpen() && !m_failed && !bytes.empty()) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = ::_write(m_descriptor, bytes.data(), chunk);
        if (written <= 0) {
            m_failed = true;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// MOVEFILE_WRITE_THROUGH returns only once the new name is on disk too.
bool ReplacementFile::commit() {
    if (!isOpen()) {
        return false;
    }
    // Some file systems report a full disk only when the data is flushed or the file closed.
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(m_descriptor));
    const bool complete = !m_failed && ::FlushFileBuffers(file) != 0 && closeFile();
    if (!complete || ::MoveFileExW(m_temporary.c_str(), m_destination.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        if (isOpen()) {
            closeFile();
        }
        ::_wunlink(m_temporary.c_str());
        return false;
    }
    return true;
}

bool ReplacementFile::closeFile() {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return ::_close(descriptor) == 0;
}

}  // namespace nodequest
