#pragma once

#include <cstdint>

namespace nodequest::test {

// Lowers this process's file size limit while it lives, so that writing past `bytes` fails as on a full
// disk (the signal such a write raises is ignored meanwhile). Only where MissingAbility(kFileSizeLimit)
// is empty.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    std::uint64_t m_savedLimit = 0;
    void (*m_savedHandler)(int) = nullptr;
};

}  // namespace nodequest::test
