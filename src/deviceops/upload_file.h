#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace nodequest {

// A file mapped read-only once for a whole run; every device's upload reads the same bytes.
class UploadFile {
  public:
    // The mapped file, or null with `error` set when it cannot be opened or mapped.
    static std::shared_ptr<const UploadFile> Open(const std::string& path, std::string& error);
    ~UploadFile();
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(m_data), m_size}; }

  private:
    UploadFile(const void* data, std::size_t size) : m_data(data), m_size(size) {}

    const void* m_data;
    std::size_t m_size;
};

}  // namespace nodequest
