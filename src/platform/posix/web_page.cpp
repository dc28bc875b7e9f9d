#include "platform/web_page.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace nodequest {
namespace {

// Descriptors from here on are this program's own (sockets, files); 0 to 2 are the terminal's.
constexpr int kFirstOwnDescriptor = 3;

}  // namespace

// xdg-open hands the address to the desktop's browser. It runs in a session of its own, so that closing
// this program's terminal does not close the browser, and is reaped in the background when it ends.
bool OpenWebPage(const std::string& address) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, kFirstOwnDescriptor);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char program[] = "xdg-open";
    std::string argument = address;
    char* arguments[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, program, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace nodequest
