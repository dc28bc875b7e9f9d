#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

constexpr const char* kCommandFileName = "./NodequestGetConfig.txt";
constexpr const char* kCommandFileFormatError =
    "NodequestGetConfig.txt Format Error.\nExample:\n[Date]\nCommand:/cgi-bin/admin/date.cgi?action=get\n"
    "ReplyFilter:None\nCompare:None";
constexpr std::size_t kCommandFileLineLimit = 1023;
constexpr std::size_t kCommandFileValueLimit = 255;

// One "[name]" section with its three lines.
struct CommandSection {
    std::string name;
    std::string command;
    std::string replyFilter;
    std::string compare;
};

struct CommandFile {
    std::string buttonName;
    std::string header;
    std::vector<CommandSection> sections;  // file order
};

struct CommandFileParse {
    CommandFile file;
    bool formatError = false;  // a section not followed by its Command, ReplyFilter and Compare lines
    int errorLine = 0;         // 1-based line of the offending section
};

// Reads the command file text. On a format error the sections read so far are dropped.
CommandFileParse ParseCommandFile(std::string_view text);

}  // namespace nodequest
