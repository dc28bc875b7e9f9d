#include "support/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

extern char** environ;

namespace nodequest::test {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() { closeEnd(read); }
    void closeWrite() { closeEnd(write); }
    static void closeEnd(int& end) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
};

pid_t spawn(const std::vector<std::string>& command, const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The input goes in on its own thread, so that a child busy writing never waits for us to read while we
// wait for it to read. A child that stops reading early ends the writing (SIGPIPE held back here).
std::thread feed(Pipe& pipe, const std::string& input) {
    return std::thread([&pipe, &input] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t written = ::write(pipe.write, input.data() + at, input.size() - at);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                break;
            }
            at += static_cast<std::size_t>(written);
        }
        pipe.closeWrite();
    });
}

// Takes what the pipe holds; closes it at its end.
void readFrom(const pollfd& entry, Pipe& pipe, std::string& text) {
    if (entry.revents == 0) {
        return;
    }
    std::array<char, 4096> chunk;
    const ssize_t count = ::read(pipe.read, chunk.data(), chunk.size());
    if (count > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
        pipe.closeRead();
    }
}

// Reads both pipes until the child closes them.
void drain(Pipe& out, Pipe& err, std::string& output, std::string& errors) {
    while (out.read >= 0 || err.read >= 0) {
        pollfd entries[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        readFrom(entries[0], out, output);
        readFrom(entries[1], err, errors);
    }
}

int exitCode(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CommandResult RunProgram(const std::vector<std::string>& command, ErrorOutput errorOutput,
                         const std::string& input) {
    CommandResult result;
    Pipe in;
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorOutput == ErrorOutput::kJoined ? out.write : err.write,
                                     STDERR_FILENO);
    const pid_t pid = command.empty() ? -1 : spawn(command, &actions);
    posix_spawn_file_actions_destroy(&actions);
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    if (pid < 0) {
        return result;
    }
    std::thread writer = feed(in, input);
    drain(out, err, result.output, result.errors);
    writer.join();
    result.status = exitCode(pid);
    return result;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& command) {
    const pid_t pid = command.empty() ? -1 : spawn(command, nullptr);
    m_process = pid > 0 ? pid : 0;
}

BackgroundProgram::~BackgroundProgram() {
    stop();
}

int BackgroundProgram::stop() {
    if (m_process == 0) {
        return -1;
    }
    const auto pid = static_cast<pid_t>(m_process);
    m_process = 0;
    ::kill(pid, SIGTERM);
    return exitCode(pid);
}

}  // namespace nodequest::test
