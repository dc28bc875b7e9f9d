/*
 * Tests the settings file. SettingsText writes Settings as "Key value" lines in a fixed order, and
 * ReadSettingsText reads them back, skipping what it cannot use. SettingsFolder chooses the folder
 * from the environment, InitCfg loads the file or writes defaults, and SetCfg rewrites it.
 * SettingsFolderTest gives each test its own temporary root and removes it afterwards.
 */
#include "ui/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

class SettingsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path includes the process number and the test name, so that concurrent runs never
        // share a folder. Any leftover from an earlier run is removed first.
        root =
            fs::temp_directory_path() / ("nodequest-settings-" + std::to_string(test::ProcessNumber()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // The folder itself is not created here, so InitCfg has to cope with its absence;
        // writeFile creates it when a test needs one.
        folder = root / "Nodequest";
    }
    void TearDown() override { fs::remove_all(root); }

    void writeFile(const std::string& content) {
        fs::create_directories(folder);
        // Binary mode writes the bytes exactly as given, with no newline translation.
        std::ofstream(folder / kSettingsFileName, std::ios::binary) << content;
    }
    std::string fileText() const {
        std::ifstream in(folder / kSettingsFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;
    fs::path folder;
    Log log;
};

Settings read(std::string_view text, Log& log) {
    Settings settings;
    ReadSettingsText(text, settings, log);
    return settings;
}

TEST(SettingsText, WritesKeysInOrder) {
    Settings settings;
    settings.relayText = "10.1.2.3";
    settings.relayOnFirstEntry = false;
    settings.sortColumn = 3;
    settings.userName = "admin";
    settings.password = "secret";
    // With rememberMe off, ID and PW are written as NULL even though a name and password are set.
    // With it on, the password is written base64-encoded ("secret" becomes c2VjcmV0). The first
    // IpRelay line becomes "<Customized>" when relayOnFirstEntry is set. sortColumn 3 is written
    // as IP, while 9 gives MODEL, the same word the defaults get.
    EXPECT_EQ(SettingsText(settings),
              "SearchMethod Broadcast\nIpRelay 10.1.2.3\nIpRelay 10.1.2.3\nProtocol TCP\nProjectType ALL\n"
              "UPnPSearch Disable\nCustomSort IP\nID NULL\nPW NULL\nRememberMe Disable\nMultiLan 0\n"
              "DelayTime Middle\n");
    settings.rememberMe = true;
    settings.localBroadcast = false;
    settings.relayOnFirstEntry = true;
    settings.upnpSearch = true;
    settings.languageIndex = 4;
    settings.sortColumn = 9;
    settings.delay = DelayTime::kLong;
    EXPECT_EQ(
        SettingsText(settings),
        "SearchMethod IpRelay\nIpRelay <Customized>\nIpRelay 10.1.2.3\nProtocol TCP\nProjectType ALL\n"
        "UPnPSearch Available\nCustomSort MODEL\nID admin\nPW c2VjcmV0\nRememberMe Available\nMultiLan 4\n"
        "DelayTime Long\n");
}

TEST(SettingsText, RoundTripKeepsRememberedSignIn) {
    Log log;
    Settings settings;
    settings.localBroadcast = false;
    settings.sortColumn = 6;
    settings.userName = "installer";
    settings.password = "p@ss:w0rd";
    settings.rememberMe = true;
    settings.languageIndex = 2;
    // The password's "@" and ":" survive the round trip, and reading logs the language index as
    // "MultiLan[2]".
    const Settings back = read(SettingsText(settings), log);
    EXPECT_FALSE(back.localBroadcast);
    EXPECT_EQ(back.sortColumn, 6);
    EXPECT_EQ(back.userName, "installer");
    EXPECT_EQ(back.password, "p@ss:w0rd");
    EXPECT_TRUE(back.rememberMe);
    EXPECT_EQ(back.languageIndex, 2);
    EXPECT_TRUE(log.contains("MultiLan[2]\n"));
}

TEST(SettingsText, EdgeCasesOfReading) {
    struct Case {
        const char* text;
        std::string userName;
        std::string password;
        bool rememberMe;
        int languageIndex;
        int sortColumn;
    };
    // MultiLan -3 and "four" read as 0, while 5 reads as -1. CustomSort NETMASK is 5, but
    // lowercase "port" is not recognised. "PW NULL" and a bare "RememberMe" read as empty and
    // false.
    const Case cases[] = {
        // A user name with a space is read back as its first word; the rest is skipped.
        {"ID John Smith\nRememberMe Available\n", "John", "", true, 0, 0},
        {"MultiLan -3\n", "", "", false, 0, 0},
        {"MultiLan 5\n", "", "", false, -1, 0},
        {"MultiLan four\nCustomSort NETMASK\n", "", "", false, 0, 5},
        {"PW NULL\nRememberMe Available\n", "", "", true, 0, 0},
        // An empty value in an older file: the key that follows is read as a key, not as the value.
        {"ID \nPW c2VjcmV0\nRememberMe Available\nCustomSort port\n", "", "secret", true, 0, 0},
        {"ID \nPW \nRememberMe Available\nMultiLan 2\n", "", "", true, 2, 0},
        {"RememberMe", "", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        Log log;
        const Settings settings = read(c.text, log);
        EXPECT_EQ(settings.userName, c.userName) << c.text;
        EXPECT_EQ(settings.password, c.password) << c.text;
        EXPECT_EQ(settings.rememberMe, c.rememberMe) << c.text;
        EXPECT_EQ(settings.languageIndex, c.languageIndex) << c.text;
        EXPECT_EQ(settings.sortColumn, c.sortColumn) << c.text;
    }
}

TEST(SettingsText, EveryValueWrittenReadsBackExactly) {
    // Spaces, keywords, quotes, backslashes, control characters and multibyte text must all read
    // back unchanged, so the writer has to quote or escape any value that is not a plain word.
    const std::string values[] = {"",
                                  " ",
                                  "John Smith",
                                  "Jürgen Groß",
                                  "名前",
                                  "NULL",
                                  "PW",
                                  "\"quoted",
                                  "back\\slash",
                                  "tab\there",
                                  "line\nbreak\r",
                                  "Protocol",
                                  std::string(64, 'x') + " tail"};
    for (const std::string& value : values) {
        Settings written;
        written.localBroadcast = false;
        written.relayText = value;
        written.relayOnFirstEntry = false;
        written.protocol = value;
        written.userName = value;
        written.password = value;
        written.rememberMe = true;
        written.sortColumn = 5;
        written.languageIndex = 3;
        written.delay = DelayTime::kShort;
        Log log;
        const Settings back = read(SettingsText(written), log);
        EXPECT_EQ(back.relayText, value);
        EXPECT_EQ(back.protocol, value);
        EXPECT_EQ(back.userName, value);
        EXPECT_EQ(back.password, value);
        EXPECT_TRUE(back.rememberMe) << value;
        EXPECT_FALSE(back.localBroadcast) << value;
        EXPECT_EQ(back.sortColumn, 5) << value;
        EXPECT_EQ(back.languageIndex, 3) << value;
        EXPECT_EQ(back.delay, DelayTime::kShort) << value;
    }
}

TEST(SettingsText, SingleWordValuesAreWrittenAsBefore) {
    Settings settings;
    settings.relayText = "10.1.2.3";
    settings.relayOnFirstEntry = false;
    settings.userName = "";
    settings.password = "";
    settings.rememberMe = true;
    // Single words are still written bare, and empty values are written as "" so that the next key
    // is not mistaken for the value.
    EXPECT_EQ(SettingsText(settings),
              "SearchMethod Broadcast\nIpRelay 10.1.2.3\nIpRelay 10.1.2.3\nProtocol TCP\nProjectType ALL\n"
              "UPnPSearch Disable\nCustomSort MODEL\nID \"\"\nPW \"\"\nRememberMe Available\nMultiLan 0\n"
              "DelayTime Middle\n");
}

TEST(SettingsText, DelayTimeIsKeptByName) {
    struct Case {
        const char* text;
        DelayTime delay;
    };
    // Only Short, Long and Middle are recognised. An unknown word or a missing value leaves the
    // earlier kLong in place, and the following MultiLan line is still read as a key.
    const Case cases[] = {
        {"DelayTime Short\n", DelayTime::kShort},      {"DelayTime Long\n", DelayTime::kLong},
        {"DelayTime Middle\n", DelayTime::kMiddle},    {"DelayTime Mittel\n", DelayTime::kLong},
        {"DelayTime\nMultiLan 1\n", DelayTime::kLong},
    };
    for (const Case& c : cases) {
        Log log;
        Settings settings;
        settings.delay = DelayTime::kLong;
        ReadSettingsText(c.text, settings, log);
        EXPECT_EQ(settings.delay, c.delay) << c.text;
    }
}

TEST(SettingsText, ValuesReadButIgnored) {
    Log log;
    // Two Protocol lines end with TCP, project DVR and UPnP Available leave ALL and false, a bare
    // IpRelay gives "<Customized>", and an unknown SearchMethod still clears localBroadcast.
    const Settings settings = read(
        "Protocol UDP\nProjectType DVR\nUPnPSearch Available\nIpRelay\nProtocol TCP\nSearchMethod Other\n",
        log);
    EXPECT_EQ(settings.protocol, "TCP");
    EXPECT_EQ(settings.projectType, "ALL");
    EXPECT_FALSE(settings.upnpSearch);
    EXPECT_EQ(settings.relayText, "<Customized>");
    EXPECT_FALSE(settings.localBroadcast);
}

TEST(SettingsText, LongWordsAreSplitAt63Characters) {
    Log log;
    const std::string name(63, 'a');
    // No space separates the 63-character name from "RememberMe". Words stop at 63 characters, so
    // the 64th character starts the next key.
    const Settings settings = read("ID " + name + "RememberMe Available\n", log);
    EXPECT_EQ(settings.userName, name);
    EXPECT_TRUE(settings.rememberMe);
}

TEST(SettingsFolder, FollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    // APPDATA wins when it is non-empty, then XDG_CONFIG_HOME, then HOME with ".config" added.
    const Case cases[] = {
        {{{"APPDATA", "/a"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/a/Nodequest"},
        {{{"APPDATA", ""}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}}, "/x/Nodequest"},
        {{{"HOME", "/h"}}, "/h/.config/Nodequest"},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(SettingsFolder(lookup), c.expected);
    }
}

TEST_F(SettingsFolderTest, FirstStartWritesDefaults) {
    Settings settings;
    // The defaults file is created and, where the platform has Unix permissions, readable and
    // writable only by its owner. The loaded relay text is "<Customized>" even though the file
    // names 192.168.0.0.
    InitCfg(folder, settings, log);
    EXPECT_EQ(
        fileText(),
        "SearchMethod Broadcast\nIpRelay 192.168.0.0\nIpRelay 192.168.0.0\nProtocol TCP\nProjectType ALL\n"
        "UPnPSearch Disable\nCustomSort MODEL\nID NULL\nPW NULL\nRememberMe Disable\nMultiLan 0\n"
        "DelayTime Middle\n");
    if (test::MissingAbility(test::Ability::kUnixPermissions).empty()) {
        EXPECT_EQ(fs::status(folder / kSettingsFileName).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(settings.relayText, "<Customized>");
    EXPECT_TRUE(settings.relayOnFirstEntry);
}

TEST_F(SettingsFolderTest, RelayProtocolAndDelaySurviveRestart) {
    struct Case {
        const char* file;
        const char* relay;
        bool onFirstEntry;
        const char* protocol;
        DelayTime delay;
    };
    // A protocol the box does not list, such as "Cmd", falls back to TCP, and a quoted empty relay
    // reads as "".
    const Case cases[] = {
        {"SearchMethod IpRelay\nIpRelay 10.9.8.7\nIpRelay 10.9.8.7\nProtocol HttpCmd\nCustomSort PORT\n"
         "DelayTime Long\n",
         "10.9.8.7", false, "HttpCmd", DelayTime::kLong},
        {"IpRelay <Customized>\nIpRelay <Customized>\nProtocol UDP\n", "<Customized>", true, "UDP",
         DelayTime::kMiddle},
        // Only the protocols the box lists are taken back.
        {"IpRelay 10.1.1.1\nIpRelay 10.1.1.1\nProtocol Cmd\n", "10.1.1.1", false, "TCP", DelayTime::kMiddle},
        {"IpRelay \"\"\nIpRelay \"\"\n", "", false, "TCP", DelayTime::kMiddle},
    };
    for (const Case& c : cases) {
        writeFile(c.file);
        Settings settings;
        InitCfg(folder, settings, log);
        EXPECT_EQ(settings.relayText, c.relay) << c.file;
        EXPECT_EQ(settings.relayOnFirstEntry, c.onFirstEntry) << c.file;
        EXPECT_EQ(settings.protocol, c.protocol) << c.file;
        EXPECT_EQ(settings.delay, c.delay) << c.file;
        EXPECT_EQ(settings.projectType, "ALL") << c.file;
        // After SetCfg, reloading must give the same relay, protocol and delay.
        ASSERT_TRUE(SetCfg(folder, settings));
        Settings again;
        InitCfg(folder, again, log);
        EXPECT_EQ(again.relayText, c.relay) << c.file;
        EXPECT_EQ(again.protocol, c.protocol) << c.file;
        EXPECT_EQ(again.delay, c.delay) << c.file;
    }
}

TEST_F(SettingsFolderTest, BrokenFilesLoadAsFarAsTheyCanAndAreRewritten) {
    Settings good;
    good.sortColumn = 2;
    good.userName = "op";
    good.password = "pw";
    good.rememberMe = true;
    const std::string full = SettingsText(good);
    std::mt19937 random(3);
    // The fixed seed makes the binary and garbage contents the same on every run.
    std::string binary(4096, '\0');
    for (auto& c : binary) {
        c = static_cast<char>(random());
    }
    // Ten MiB of filler with a random byte every 97 characters, followed by a valid CustomSort
    // line.
    std::string garbage(10 * 1024 * 1024, 'x');
    for (std::size_t i = 0; i < garbage.size(); i += 97) {
        garbage[i] = static_cast<char>(random());
    }
    // The contents are empty, cut off two characters into the PW value, random binary, and
    // oversized garbage.
    const std::string contents[] = {"", full.substr(0, full.find("PW") + 5), binary,
                                    garbage + "\nCustomSort NAME\n"};
    for (const auto& content : contents) {
        writeFile(content);
        Settings settings;
        InitCfg(folder, settings, log);
        ASSERT_TRUE(SetCfg(folder, settings));
        Settings again;
        InitCfg(folder, again, log);
        // After one load and save, the file holds exactly what SettingsText writes for the loaded
        // values.
        EXPECT_EQ(fileText(), SettingsText(again));
        EXPECT_EQ(again.sortColumn, settings.sortColumn);
    }
    writeFile(contents[1]);
    Settings cut;
    InitCfg(folder, cut, log);
    // The cut file still yields the sort column and user name from the lines written before the
    // cut.
    EXPECT_EQ(cut.sortColumn, 2);
    EXPECT_EQ(cut.userName, "op");
}

TEST_F(SettingsFolderTest, UnwritableFolderReportsFailure) {
    // SetCfg reports false for a folder whose parent folders do not exist.
    EXPECT_FALSE(SetCfg(root / "missing" / "deeper", Settings()));
}

TEST(SettingsText, TheOnvifBoxIsRememberedWithoutChangingFilesThatDoNotTickIt) {
    Settings ticked;
    ticked.onvifSearch = true;
    const std::string text = SettingsText(ticked);
    EXPECT_NE(text.find("\nOnvifSearch Available\n"), std::string::npos);
    // The OnvifSearch line is written only when ticked, so files from untouched settings stay as
    // before. Anything but "Available", including a missing value, reads as not ticked.
    EXPECT_EQ(SettingsText(Settings{}).find("Onvif"), std::string::npos);
    Log log;
    const struct {
        std::string text;
        bool ticked;
    } cases[] = {{text, true},
                 {"OnvifSearch Disable\n", false},
                 {"UPnPSearch Available\nCustomSort IP\n", false},
                 {"OnvifSearch\nMultiLan 1\n", false}};
    for (const auto& c : cases) {
        Settings settings;
        ReadSettingsText(c.text, settings, log);
        EXPECT_EQ(settings.onvifSearch, c.ticked) << c.text;
    }
}

}  // namespace
}  // namespace nodequest
