#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nodequest {
namespace {

// Reads to the end of the file; the size the file had when opened is only a first guess, since it may
// change while it is read.
bool readAll(int fd, std::size_t expectedSize, std::string& bytes) {
    bytes.resize(expectedSize + 1);  // one more byte shows whether the file grew
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            bytes.resize(filled);
            return true;
        }
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return false;
    }
    const bool read = readAll(fd, static_cast<std::size_t>(status.st_size), bytes);
    const int readError = errno;
    ::close(fd);
    if (!read) {
        error = path + ": " + std::strerror(readError);
    }
    return read;
}

}  // namespace nodequest
