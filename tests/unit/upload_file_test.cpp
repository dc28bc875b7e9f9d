#include "deviceops/upload_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace nodequest {
namespace {

TEST(UploadFile, ReadsTheBytesOnceAndReportsWhatCannotBeRead) {
    const std::string path = ::testing::TempDir() + "upload_file_test.bin";
    const std::string bytes("head\0\r\n\xff tail", 13);
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    const auto file = UploadFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->bytes(), bytes);
    std::remove(path.c_str());
    EXPECT_EQ(file->bytes(), bytes) << "the bytes outlive the name";

    EXPECT_FALSE(UploadFile::Open(path, error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(UploadFile::Open(::testing::TempDir(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

// An operator may overwrite the file while devices are still receiving it: every device of the run gets
// the bytes the run started with, and nothing fails when the file is cut short under it.
TEST(UploadFile, KeepsTheBytesItOpenedWhenTheFileIsRewrittenOrCutShort) {
    const std::string path = ::testing::TempDir() + "upload_file_rewritten.bin";
    const std::string bytes(3 * 4096 + 17, 'x');
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    const auto file = UploadFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    std::ofstream(path, std::ios::binary) << std::string(100, 'y');
    EXPECT_EQ(file->bytes(), bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    EXPECT_EQ(file->bytes(), bytes);
    std::remove(path.c_str());
}

TEST(UploadFile, EmptyFileHasNoBytes) {
    const std::string path = ::testing::TempDir() + "upload_file_empty.bin";
    std::ofstream(path, std::ios::binary).close();
    std::string error;
    const auto file = UploadFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->bytes().empty());
    std::remove(path.c_str());
}

}  // namespace
}  // namespace nodequest
