#pragma once

#include <string>

namespace nodequest::test {

struct CommandResult {
    int status = -1;
    std::string output;  // standard output, and standard error unless it was redirected
};

// Runs a shell command and collects what it prints; standard error joins the output.
CommandResult RunCommand(const std::string& command);

// Runs a command with standard error kept apart, in `errors`.
CommandResult RunCommandSplit(const std::string& command, std::string& errors);

// Quotes a text for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace nodequest::test
