#pragma once

#include <string>

namespace nodequest::test {

// What some tests need of the system they run on beyond sockets and files.
enum class Ability {
    kFileSizeLimit,      // a per-process limit that makes a write past it fail as on a full disk
    kUnixPermissions,    // owner/group/other permission bits on files
    kLighttpd,           // lighttpd running CGI scripts
    kRoot,               // the administrator's rights (a large forced socket buffer)
    kInterfaceBinding,   // a UDP socket bound to an interface address sends from it and refuses foreign ones
    kLoopbackMulticast,  // multicast datagrams looped back to group members on a loopback address
    kConsoleStop,        // a program started in its own group stops on Ctrl+Break (Ctrl+C, SIGTERM)
    kDesignFont,         // the default font has the metrics the windows' fixed widths were laid out for
    kLinuxPeers,      // the Debian programs real-peer tests start (node and its npm packages, wsdd, chromium)
    kResetAfterSend,  // a connection reset after the whole request went out reads as reset, not closed
};

// Why the system cannot do what the ability names, for GTEST_SKIP(); empty when it can.
std::string MissingAbility(Ability ability);

// Takes the value out of this process's environment, so that programs it starts do not see it.
void RemoveEnvironmentValue(const std::string& name);

// This test process's number, to keep the files and addresses of processes running side by side apart.
int ProcessNumber();

}  // namespace nodequest::test
