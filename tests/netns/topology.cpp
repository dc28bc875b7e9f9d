/*
 * Builds and tears down the test topology by running the topology script, reports why namespaces
 * cannot be used, and runs code inside a named network namespace. Topology runs "up N" when
 * created and "down" when destroyed. RunInNamespace calls setns on a new thread, leaving the
 * caller's namespace untouched, and rethrows any exception after the join.
 */
#include "netns/topology.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace nodequest::testing {
namespace {

// The script's output is discarded; only its exit status is used.
int runScript(const std::string& arguments) {
    const std::string command = std::string(NODEQUEST_TOPOLOGY_SCRIPT) + " " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

}  // namespace

std::string TopologyUnavailableReason() {
    if (::geteuid() != 0) {
        return "network namespaces need root";
    }
    if (std::system("ip netns list >/dev/null 2>&1") != 0) {
        return "`ip netns` is not available";
    }
    return "";
}

Topology::Topology(int devicesPerSubnet) {
    m_ready = runScript("up " + std::to_string(devicesPerSubnet)) == 0;
}

Topology::~Topology() {
    runScript("down");
}

void RunInNamespace(const std::string& name, const std::function<void()>& call) {
    std::exception_ptr failure;
    // setns affects only the calling thread, so a fresh thread enters the namespace and then ends
    // with it.
    std::thread worker([&] {
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        try {
            if (!entered) {
                throw std::runtime_error("cannot enter network namespace " + name);
            }
            call();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The join comes before the rethrow, because the failure pointer is filled on the worker
    // thread.
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace nodequest::testing
