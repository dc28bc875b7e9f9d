#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nodequest {

// Owns one socket descriptor and closes it when it goes. The TCP members work without blocking: every
// wait has a limit, and a signal arriving during a call never ends it early.
class SocketHandle {
  public:
    // What send and receive return when the socket has no room or no data yet.
    static constexpr long kWouldBlock = -2;

    SocketHandle() = default;
    explicit SocketHandle(int fd) : m_fd(fd) {}
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SocketHandle(SocketHandle&& other) noexcept : m_fd(other.release()) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    ~SocketHandle() { close(); }

    // A fresh non-blocking IPv4 stream socket, not inherited by programs this one starts; invalid
    // (LastSocketErrorCode tells why) when the system refuses one.
    static SocketHandle OpenStream();

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    void close();

    // Connects to the address (network byte order) and port within the limit: 0, or the system error
    // (ETIMEDOUT when the limit passed).
    int connect(std::uint32_t address, int port, std::chrono::milliseconds limit);

    // True when the socket became writable / readable (or broke, which the next call reports) in time.
    bool waitWritable(std::chrono::milliseconds limit) const;
    bool waitReadable(std::chrono::milliseconds limit) const;

    // One send / receive that never blocks: the bytes moved, kWouldBlock, or -1 (LastSocketErrorCode tells
    // why).
    // Receive returns 0 when the peer closed its side in order.
    long send(const char* data, std::size_t count);
    long receive(char* buffer, std::size_t capacity);

  private:
    int m_fd = -1;
};

// The system's code of the last socket error of this thread, and its text.
int LastSocketErrorCode();
std::string SocketErrorText(int code);
// The text of the last socket error.
std::string LastSocketError();

// Why a connection failed, in the words an operator can act on.
enum class ConnectFailure { kNone, kRefused, kNoRoute, kTimedOut, kOther };

// The kind of a system error code that SocketHandle::connect returned.
ConnectFailure ClassifyConnectError(int code);

// Sends the whole text on a connected blocking socket; false when the peer went away.
bool SendAll(int fd, std::string_view text);

// True when the socket became readable within the wait; false on timeout or failure.
bool WaitReadable(int fd, std::chrono::milliseconds wait);

}  // namespace nodequest
