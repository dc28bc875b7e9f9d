#include "deviceops/upload_file.h"

#include "platform/regular_file.h"

namespace nodequest {

std::shared_ptr<const UploadFile> UploadFile::Open(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadRegularFile(path, bytes, error)) {
        return nullptr;
    }
    return std::shared_ptr<const UploadFile>(new UploadFile(std::move(bytes)));
}

}  // namespace nodequest
