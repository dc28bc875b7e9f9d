#include "deviceops/upload_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace nodequest {

std::shared_ptr<const UploadFile> UploadFile::Open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* data = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::shared_ptr<const UploadFile>(new UploadFile(data, size));
}

UploadFile::~UploadFile() {
    if (m_data != nullptr) {
        ::munmap(const_cast<void*>(m_data), m_size);
    }
}

}  // namespace nodequest
