#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace nodequest {

// A file read once for a whole run; every device's upload sends the same bytes, even when the file is
// rewritten or cut short on disk while the run goes on.
class UploadFile {
  public:
    // The file's bytes, or null with `error` set when it cannot be opened or read.
    static std::shared_ptr<const UploadFile> Open(const std::string& path, std::string& error);
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;

    std::string_view bytes() const { return m_bytes; }

  private:
    explicit UploadFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::string m_bytes;
};

}  // namespace nodequest
