#include "platform/regular_file.h"

#include <algorithm>

#include "platform/windows/wide_text.h"

namespace nodequest {
namespace {

// Reads to the end of the file; the size the file had when opened is only a first guess, since it may
// change while it is read.
bool readAll(HANDLE file, std::size_t expectedSize, std::string& bytes) {
    bytes.resize(expectedSize + 1);  // one more byte shows whether the file grew
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, MAXDWORD));
        DWORD got = 0;
        if (::ReadFile(file, bytes.data() + filled, wanted, &got, nullptr) == 0) {
            return false;
        }
        if (got == 0) {
            bytes.resize(filled);
            return true;
        }
        filled += got;
    }
}

// A disk file that is not a folder; named pipes, consoles and devices are not regular files.
bool isRegular(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &information) != 0 &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// Others may keep the file open for writing, renaming or deleting meanwhile, as on POSIX systems.
// FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is refused as not a regular file rather
// than with "Access is denied".
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = path + ": " + SystemErrorText(::GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    if (!isRegular(file) || ::GetFileSizeEx(file, &size) == 0) {
        error = path + ": not a regular file";
        ::CloseHandle(file);
        return false;
    }
    const bool read = readAll(file, static_cast<std::size_t>(size.QuadPart), bytes);
    const DWORD readError = ::GetLastError();
    ::CloseHandle(file);
    if (!read) {
        error = path + ": " + SystemErrorText(readError);
    }
    return read;
}

}  // namespace nodequest
