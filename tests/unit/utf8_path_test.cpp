#include "platform/utf8_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace nodequest {
namespace {

// Names an installer may well give a firmware file or a folder: accents, CJK, Cyrillic, an emoji.
const char* const kNames[] = {"plain.bin", "caméra été.bin", "固件升级.bin", "прошивка.cfg", "🎥 site 3.csv"};

TEST(Utf8Path, RoundTripsNonAsciiNames) {
    for (const char* name : kNames) {
        EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
        EXPECT_EQ(Utf8FromPath(PathFromUtf8(name).filename()), name);
    }
}

TEST(Utf8Path, NamesTheFileTheSystemLists) {
    const std::filesystem::path folder = PathFromUtf8(::testing::TempDir() + "utf8_path_test_文件夹");
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    for (const char* name : kNames) {
        std::ofstream(folder / PathFromUtf8(name)) << name;
    }
    std::set<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        listed.insert(Utf8FromPath(entry.path().filename()));
        std::ifstream file(entry.path());
        std::string content;
        std::getline(file, content);
        EXPECT_EQ(content, Utf8FromPath(entry.path().filename())) << "the file opened is the one written";
    }
    EXPECT_EQ(listed, std::set<std::string>(std::begin(kNames), std::end(kNames)));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nodequest
