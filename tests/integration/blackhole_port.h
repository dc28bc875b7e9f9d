#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "platform/ipv4.h"
#include "platform/listening_socket.h"

namespace nodequest::testing_support {

// A loopback port whose listener never accepts and whose queue is full, so further connection attempts
// get no answer at all: an unreachable device without leaving the machine.
class BlackholePort {
  public:
    BlackholePort() : m_listener(BindSocket(kStreamSocket, *ParseDottedAddress("127.0.0.1"), 0)) {
        StartListening(m_listener, 0);
        m_port = LocalPort(m_listener);
        for (int filler = 0; filler < 2; ++filler) {
            m_fillers.push_back(SocketHandle::OpenStream());
            m_fillers.back().connect(*ParseDottedAddress("127.0.0.1"), m_port, std::chrono::milliseconds(0));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    BlackholePort(const BlackholePort&) = delete;
    BlackholePort& operator=(const BlackholePort&) = delete;

    int port() const { return m_port; }

  private:
    SocketHandle m_listener;
    int m_port = 0;
    std::vector<SocketHandle> m_fillers;
};

}  // namespace nodequest::testing_support
