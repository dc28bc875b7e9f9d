/*
 * Tests that export passwords as CSV. PasswordFileText writes a header and one CRLF-ended record
 * per row, quoting only the fields that need it, and the text is read back to show that every
 * field survives. WritePasswordFile is checked to replace an earlier file, leave it readable and
 * writable by the owner only, and leave no temporary file behind. A missing folder must give an
 * error naming the file.
 */
#include "deviceops/onvif_password_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/csv_table.h"
#include "support/file_text.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

// The second row's password holds a comma, a quote, a space and a CRLF, and its outcome holds a
// comma. The third password starts with "=".
const std::vector<PasswordFileRow> kRows = {
    {"10.0.0.5", "00:40:8C:12:34:56", "admin", "plain", "changed and verified"},
    {"10.0.0.6", "", "admin", "a,b\"c d\r\ne", "changed, not verified"},
    {"10.0.0.7", "", "admin", "=1+2", "not tried"},
};

class PasswordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries the process number, so parallel test runs do not share a folder.
        // It is removed first to clear anything left by an earlier run.
        folder =
            fs::temp_directory_path() / ("nodequest_password_file_" + std::to_string(test::ProcessNumber()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST(PasswordFileText, QuotesOnlyWhatRfc4180NeedsAndKeepsEveryPasswordExactly) {
    const std::string text = PasswordFileText(kRows);
    // Only the fields with a comma, a quote or a line break are quoted, with the inner quote
    // doubled. "=1+2" is written as it is.
    EXPECT_EQ(text,
              "ip,mac,user,password,outcome\r\n"
              "10.0.0.5,00:40:8C:12:34:56,admin,plain,changed and verified\r\n"
              "10.0.0.6,,admin,\"a,b\"\"c d\r\ne\",\"changed, not verified\"\r\n"
              "10.0.0.7,,admin,=1+2,not tried\r\n");
    // Reading the text back must give one record per row, so the header is not among the records,
    // and each field must match exactly.
    const CsvTable table = ReadCsvText(text);
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_EQ(table.records.size(), kRows.size());
    for (std::size_t at = 0; at < kRows.size(); ++at) {
        EXPECT_EQ(table.records[at].fields,
                  (std::vector<std::string>{kRows[at].ip, kRows[at].mac, kRows[at].user, kRows[at].password,
                                            kRows[at].outcome}));
    }
}

TEST_F(PasswordFile, ReplacesAnEarlierFileAndIsTheOwnersOnly) {
    const fs::path path = folder / "passwords.csv";
    // An earlier file with wide permissions lets the test show that writing replaces its content
    // and narrows its mode.
    std::ofstream(path) << "older";
    fs::permissions(path, fs::perms::all);
    std::string error;
    ASSERT_TRUE(WritePasswordFile(path, kRows, error)) << error;
    EXPECT_EQ(test::FileText(path), PasswordFileText(kRows));
    // The mode is only checked where the platform reports Unix permissions, that is, where
    // MissingAbility returns an empty reason.
    if (test::MissingAbility(test::Ability::kUnixPermissions).empty()) {
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    // Exactly one entry may remain in the folder: the password file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(PasswordFile, AFolderThatIsNotThereIsAnErrorNamingTheFile) {
    std::string error;
    // The parent folder does not exist, so writing fails, and the reason must contain the file
    // name.
    EXPECT_FALSE(WritePasswordFile(folder / "missing" / "passwords.csv", kRows, error));
    EXPECT_NE(error.find("passwords.csv"), std::string::npos) << error;
}

}  // namespace
}  // namespace nodequest
