#include "support/run_command.h"

namespace nodequest::test {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    bool inWord = false;
    bool quoted = false;
    for (const char character : line) {
        if (character == ' ' && !quoted) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            words.emplace_back();
            inWord = true;
        }
        if (character == '\'') {
            quoted = !quoted;
        } else {
            words.back() += character;
        }
    }
    return words;
}

CommandResult RunCommand(const std::string& command) {
    return RunProgram({"/bin/sh", "-c", command}, ErrorOutput::kJoined);
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char character : text) {
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

}  // namespace nodequest::test
