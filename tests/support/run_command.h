#pragma once

#include <string>
#include <vector>

namespace nodequest::test {

struct CommandResult {
    int status = -1;     // the exit code; -1 when the program could not start or did not end by itself
    std::string output;  // standard output, and standard error when it joins the output
    std::string errors;  // standard error when it is kept apart
};

enum class ErrorOutput { kJoined, kApart };

// Runs the program (its path first, then its arguments) directly, without a shell, hands it `input` on
// standard input and collects what it prints.
CommandResult RunProgram(const std::vector<std::string>& command,
                         ErrorOutput errorOutput = ErrorOutput::kApart, const std::string& input = {});

// The words of a command line as the tests write it: spaces between words, and a part in single quotes
// kept whole with its spaces (no other quoting, so that Windows paths keep their backslashes).
std::vector<std::string> SplitWords(const std::string& line);

// Runs a shell command and collects what it prints; standard error joins the output. Only where a shell
// exists (the network namespace tests).
CommandResult RunCommand(const std::string& command);

// Quotes a text for the shell.
std::string ShellQuote(const std::string& text);

// A program left running in the background until stop.
class BackgroundProgram {
  public:
    explicit BackgroundProgram(const std::vector<std::string>& command);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool started() const { return m_process != 0; }
    // Asks the program to end as an operator's Ctrl+C (or the system's termination request) does and
    // waits for it: its exit code, or -1 when it had to be killed or did not end by itself.
    int stop();

  private:
    long long m_process = 0;  // the system's number or handle of the process
};

}  // namespace nodequest::test
