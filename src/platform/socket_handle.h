#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace nodequest {

// Owns one socket descriptor and closes it when it goes.
class SocketHandle {
  public:
    SocketHandle() = default;
    explicit SocketHandle(int fd) : m_fd(fd) {}
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SocketHandle(SocketHandle&& other) noexcept : m_fd(other.release()) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    ~SocketHandle() { close(); }

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    void close();

  private:
    int m_fd = -1;
};

// The C runtime's text for the last socket error.
std::string LastSocketError();

// Sends the whole text on a connected socket; false when the peer went away.
bool SendAll(int fd, std::string_view text);

// True when the socket became readable within the wait; false on timeout or failure.
bool WaitReadable(int fd, std::chrono::milliseconds wait);

}  // namespace nodequest
