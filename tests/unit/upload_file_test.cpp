#include "deviceops/upload_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace nodequest {
namespace {

TEST(UploadFile, MapsTheBytesOnceAndReportsWhatCannotBeRead) {
    const std::string path = ::testing::TempDir() + "upload_file_test.bin";
    const std::string bytes("head\0\r\n\xff tail", 13);
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    const auto file = UploadFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->bytes(), bytes);
    std::remove(path.c_str());
    EXPECT_EQ(file->bytes(), bytes) << "the mapping outlives the name";

    EXPECT_FALSE(UploadFile::Open(path, error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(UploadFile::Open(::testing::TempDir(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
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
