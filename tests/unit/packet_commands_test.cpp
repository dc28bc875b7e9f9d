// The packet subcommands of nodequest-cli, as scripts call them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "common/base64.h"
#include "common/md5.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest::test {
namespace {

const std::string kCli = NODEQUEST_CLI_PATH;

std::string writeTempFile(const std::string& content) {
    static int count = 0;
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("nodequest-record-" + std::to_string(ProcessNumber()) + "-" + std::to_string(++count)))
            .string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The program's answer to the arguments (written with plain spaces), standard error joined.
CommandResult runCli(const std::string& arguments, const std::string& input = {}) {
    std::vector<std::string> command = SplitWords(arguments);
    command.insert(command.begin(), kCli);
    return RunProgram(command, ErrorOutput::kJoined, input);
}

TEST(PacketCommands, BuildPrintsThePayloadAndDecodeReadsItBack) {
    const CommandResult built = runCli("packet build --flag 0");
    ASSERT_EQ(built.status, 0);
    EXPECT_EQ(built.output, "sI2JnpGLmpyX08/P08DAwMD/\n");

    const CommandResult decoded = RunProgram({kCli, "packet", "decode", built.output});
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    const auto json = nlohmann::json::parse(decoded.output);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["flag"], 0);
    EXPECT_EQ(json[0]["model"], "????");
    EXPECT_EQ(json[0].size(), 14u) << "the flag and the 13 record fields";

    const CommandResult family =
        runCli("packet decode", runCli("packet build --flag 0 --family Acme").output);
    ASSERT_EQ(family.status, 0) << family.output;
    EXPECT_EQ(nlohmann::json::parse(family.output)[0]["flag"], 0);
}

TEST(PacketCommands, SetupPacketFromARecordFile) {
    const std::string record = writeTempFile(R"({"family": "Orvantech", "model": "M1", "ip": "10.0.0.9",
        "trigger_port": "80", "netmask": "255.255.255.0", "mac": "00:11:22:33:44:55", "note": "static",
        "idpw": "Admin:9317", "unknown": "ignored"})");
    const CommandResult built = runCli("packet build --flag 3 --record " + record);
    ASSERT_EQ(built.status, 0) << built.output;

    // A setup packet is no device answer: decode shows it with flag -1 but its fields filled.
    const CommandResult decoded = RunProgram({kCli, "packet", "decode", built.output});
    const auto json = nlohmann::json::parse(decoded.output);
    EXPECT_EQ(json[0]["flag"], -1);
    EXPECT_EQ(json[0]["ip"], "10.0.0.9");
    EXPECT_EQ(json[0]["idpw"], Md5Hex("Admin:9317"));

    const CommandResult answer =
        runCli("packet decode", runCli("packet build --flag 1 --record " + record).output);
    EXPECT_EQ(nlohmann::json::parse(answer.output)[0]["flag"], 1);
    std::remove(record.c_str());
}

TEST(PacketCommands, FailuresAndUsageErrors) {
    struct Case {
        std::string arguments;
        int status;
        std::string stderrFragment;
    };
    const std::string badRecord = writeTempFile("[1, 2]");
    const Case cases[] = {
        {"packet build --flag 3", 1, "Invalid pInfo [3]"},
        {"packet build --flag 9", 1, "Undefined flag = 9"},
        {"packet build --flag 0 --record /nonexistent.json", 1, "cannot read"},
        {"packet build --flag 3 --record " + badRecord, 1, "not a JSON object"},
        {"packet build", 2, "--flag"},
        {"packet build --flag x", 2, ""},
        {"packet", 2, ""},
        {"nonsense", 2, ""},
        {"adapters --format xml", 2, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = SplitWords(c.arguments);
        command.insert(command.begin(), kCli);
        const CommandResult result = RunProgram(command);
        const std::string& errors = result.errors;
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << errors;
        EXPECT_NE(errors.find(c.stderrFragment), std::string::npos) << c.arguments << "\n" << errors;
        if (c.status != 0) {
            EXPECT_EQ(result.output, "") << "nothing on standard output for " << c.arguments;
        }
    }
    std::remove(badRecord.c_str());
}

TEST(PacketCommands, DecodeOfGarbageStillPrintsJson) {
    std::mt19937 random(3000);
    std::string garbage(3000, '\0');
    for (char& byte : garbage) {
        byte = static_cast<char>(random());
    }
    std::string lines = EncodeBase64(garbage);
    for (std::size_t at = 76; at < lines.size(); at += 77) {
        lines.insert(at, "\n");  // as base64(1) wraps its output
    }
    const CommandResult decoded = runCli("packet decode", lines + "\n");
    ASSERT_EQ(decoded.status, 0);
    EXPECT_TRUE(nlohmann::json::parse(decoded.output).is_array());
}

TEST(PacketCommands, HelpOnEveryCommand) {
    for (const char* command :
         {"--help", "packet --help", "packet build --help", "packet decode --help", "adapters --help"}) {
        const CommandResult help = runCli(command);
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.output.find("Usage"), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace nodequest::test
