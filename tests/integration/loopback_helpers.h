#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/grid_model.h"
#include "platform/socket_handle.h"

namespace nodequest::testing {

// A loopback address no other test of this process uses (127.0.S.N, S from the process id).
std::string NextLoopbackAddress();

// Seconds the call took.
double SecondsTaken(const std::function<void()>& call);

// Whether a call took about its scheduled wait: never less (but for a timer's grain), and longer only by what
// a loaded machine adds, which stays below the half-second step by which a wrong schedule would differ.
::testing::AssertionResult WaitedAbout(double taken, double scheduled);

// True when the device rows are in ascending order of the column as the grid sorts it.
bool RowsAscendBy(const GridModel& grid, int column);

// A UDP socket on the address and port that counts what arrives and never answers.
class SilentUdpPeer {
  public:
    SilentUdpPeer(const std::string& address, int port);
    int received() const;

  private:
    SocketHandle m_socket;
};

}  // namespace nodequest::testing
