#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace nodequest::testing_support {

// A loopback port whose listener never accepts and whose queue is full, so further connection attempts
// get no answer at all: an unreachable device without leaving the machine.
class BlackholePort {
  public:
    BlackholePort() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(local);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length);
        ::listen(m_listener, 0);
        m_port = ntohs(local.sin_port);
        for (int filler = 0; filler < 2; ++filler) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
            m_fillers.push_back(fd);
        }
        ::usleep(50000);
    }
    ~BlackholePort() {
        for (int fd : m_fillers) {
            ::close(fd);
        }
        ::close(m_listener);
    }
    BlackholePort(const BlackholePort&) = delete;
    BlackholePort& operator=(const BlackholePort&) = delete;

    int port() const { return m_port; }

  private:
    int m_listener;
    int m_port = 0;
    std::vector<int> m_fillers;
};

}  // namespace nodequest::testing_support
