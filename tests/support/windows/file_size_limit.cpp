#include "support/file_size_limit.h"

namespace nodequest::test {

// Windows has no such limit; the tests that need one skip themselves there (MissingAbility).
FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace nodequest::test
