#include "platform/replacement_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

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

// The permission bits have no Windows counterpart beyond read-only, and a new file takes the folder's
// access list, which often lets every user of the computer read it. A file for its owner only gets a
// protected list (nothing inherited) that names this account alone. A volume without access lists (FAT on
// a memory stick) has nothing to limit.
bool limitToThisAccount(int descriptor, const std::filesystem::path& path) {
    DWORD volumeFlags = 0;
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (::GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) != 0 &&
        (volumeFlags & FILE_PERSISTENT_ACLS) == 0) {
        return true;
    }
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) == 0) {
        return false;
    }
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool known = size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
    ::CloseHandle(token);
    if (!known) {
        return false;
    }
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
    PACL list = nullptr;
    if (::SetEntriesInAclW(1, &access, nullptr, &list) != ERROR_SUCCESS) {
        return false;
    }
    std::wstring name = path.wstring();
    const DWORD result = ::SetNamedSecurityInfoW(
        name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
        nullptr, list, nullptr);
    ::LocalFree(list);
    return result == ERROR_SUCCESS;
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
    // A file that should be private and cannot be made so is not written at all.
    if (isOpen() && (mode & 0077) == 0 && !limitToThisAccount(m_descriptor, m_temporary)) {
        closeFile();
        ::_wunlink(m_temporary.c_str());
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
