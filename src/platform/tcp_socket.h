#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace nodequest {

// One IPv4 TCP client connection with bounded waits. Closed (shut down both ways) on destruction.
class TcpSocket {
  public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Creates a fresh stream socket; false with the system error code when that fails.
    bool open(int& errorCode);

    // Connects to the address (network byte order) and port, waiting at most `limit`.
    // False with the system error code (ETIMEDOUT when the limit passed) on failure.
    bool connect(std::uint32_t address, int port, std::chrono::milliseconds limit, int& errorCode);

    // True when the socket becomes writable / readable within `limit`.
    bool waitWritable(std::chrono::milliseconds limit);
    bool waitReadable(std::chrono::milliseconds limit);

    // Plain send / receive; the return value is what the system call returned.
    long send(const char* data, std::size_t count);
    long receive(char* buffer, std::size_t capacity);

    int handle() const { return m_fd; }
    void close();

  private:
    bool waitFor(short events, std::chrono::milliseconds limit);

    int m_fd = -1;
};

}  // namespace nodequest
