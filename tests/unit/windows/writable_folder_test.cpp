#include "platform/writable_folder.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

namespace fs = std::filesystem;

TEST(WindowsWritableFolder, IsFoundByCreatingAFileThatDoesNotStay) {
    const fs::path folder = fs::temp_directory_path() / L"nodequest-writable-\u00fc";
    fs::remove_all(folder);
    EXPECT_FALSE(IsWritableFolder(folder));  // not there yet
    fs::create_directories(folder);
    EXPECT_TRUE(IsWritableFolder(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace nodequest
