#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

class ReplacementFileTest : public ::testing::Test {
  protected:
    ReplacementFileTest()
        : m_folder(fs::temp_directory_path() /
                   ("nodequest-replace-" + std::to_string(test::ProcessNumber()))) {
        fs::create_directories(m_folder);
    }
    ~ReplacementFileTest() override { fs::remove_all(m_folder); }

    static bool replace(const fs::path& path, const std::string& text) {
        ReplacementFile file(path);
        file.write(text);
        return file.commit();
    }
    // Every name in the folder, to show that no temporary file stays behind.
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path m_folder;
};

TEST_F(ReplacementFileTest, CommitReplacesTheDestination) {
    const fs::path path = m_folder / "list.csv";
    ASSERT_TRUE(replace(path, "first\n"));
    ASSERT_TRUE(replace(path, "second\n"));
    EXPECT_EQ(test::FileText(path), "second\n");
    EXPECT_EQ(names(), std::vector<std::string>{"list.csv"});
}

TEST_F(ReplacementFileTest, AFailureLeavesTheDestinationAsItWas) {
    if (const std::string missing = test::MissingAbility(test::Ability::kFileSizeLimit); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> attempt;
    };
    const std::string big(64 * 1024, 'x');
    const Case cases[] = {
        {"a write past the disk's end",
         [&](const fs::path& path) {
             const test::FileSizeLimit limit(1024);
             return replace(path, big);
         }},
        {"no commit",
         [](const fs::path& path) {
             ReplacementFile file(path);
             file.write("half");
             return false;
         }},
        {"a commit after a failed write only",
         [&](const fs::path& path) {
             ReplacementFile file(path);
             {
                 const test::FileSizeLimit limit(1024);
                 file.write(big);
             }
             file.write("the rest");
             return file.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_folder / "list.csv";
        ASSERT_TRUE(replace(path, "good\n"));
        const bool committed = c.attempt(path);  // the commit's answer (false without one)
        EXPECT_EQ(test::FileText(path), "good\n");
        EXPECT_EQ(names(), std::vector<std::string>{"list.csv"});
        EXPECT_FALSE(committed);
    }
}

TEST_F(ReplacementFileTest, ADestinationThatCannotBeWrittenFails) {
    fs::create_directory(m_folder / "taken");
    ReplacementFile missingFolder(m_folder / "missing" / "list.csv");
    EXPECT_FALSE(missingFolder.isOpen());
    EXPECT_FALSE(missingFolder.commit());
    EXPECT_FALSE(replace(m_folder / "taken", "text"));
    EXPECT_TRUE(fs::is_directory(m_folder / "taken"));
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace nodequest
