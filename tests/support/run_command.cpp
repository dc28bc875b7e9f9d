#include "support/run_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nodequest::test {
namespace {

CommandResult runShell(const std::string& fullCommand) {
    CommandResult result;
    FILE* pipe = popen(fullCommand.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> chunk;
    std::size_t count;
    while ((count = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
        result.output.append(chunk.data(), count);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

CommandResult RunCommand(const std::string& command) {
    return runShell(command + " 2>&1");
}

CommandResult RunCommandSplit(const std::string& command, std::string& errors) {
    char path[] = "/tmp/nodequest-stderr-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return {};
    }
    close(fd);
    CommandResult result = runShell(command + " 2>" + path);
    std::ifstream file(path);
    std::ostringstream content;
    content << file.rdbuf();
    errors = content.str();
    std::remove(path);
    return result;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text) {
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

}  // namespace nodequest::test
