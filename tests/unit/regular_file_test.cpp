#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/utf8_path.h"

namespace nodequest {
namespace {

TEST(ReadRegularFile, ReadsEveryByteOfAFileWithAnyName) {
    const std::string path = ::testing::TempDir() + "regular_file_test_固件.bin";
    std::string written(300000, '\0');
    for (std::size_t index = 0; index < written.size(); ++index) {
        written[index] = static_cast<char>(index * 7 % 256);
    }
    std::ofstream(PathFromUtf8(path), std::ios::binary) << written;
    std::string bytes, error;
    ASSERT_TRUE(ReadRegularFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, written);

    std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::trunc).flush();
    ASSERT_TRUE(ReadRegularFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, "") << "an empty file is read as empty";
    std::filesystem::remove(PathFromUtf8(path));
}

TEST(ReadRegularFile, NamesThePathAndTheReasonItCannotRead) {
    struct Case {
        std::string path;
        std::string reason;  // empty: the system's own text, whatever its wording
    };
    const Case cases[] = {
        {::testing::TempDir() + "regular_file_test_missing.bin", ""},
        {::testing::TempDir(), "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string bytes, error;
        EXPECT_FALSE(ReadRegularFile(c.path, bytes, error)) << c.path;
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), c.path.size() + 2) << "a reason follows the path";
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace nodequest
