#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/socket_handle.h"

namespace nodequest {

// The connection an HTTP exchange runs over. The socket one is what the program uses; a test or a fuzz
// target puts its own in place to hand a device's reply bytes to the exchange without a network.
class Transport {
  public:
    static constexpr long kWouldBlock = SocketHandle::kWouldBlock;

    virtual ~Transport() = default;

    // Makes a fresh connection endpoint, dropping the previous one: 0, or the system error.
    virtual int open() = 0;
    // 0, or the system error of this attempt (ETIMEDOUT when the limit passed).
    virtual int connect(std::uint32_t address, int port, std::chrono::milliseconds limit) = 0;
    virtual bool waitWritable(std::chrono::milliseconds limit) = 0;
    virtual bool waitReadable(std::chrono::milliseconds limit) = 0;
    // As SocketHandle's: bytes moved, kWouldBlock, 0 for the peer's orderly close (receive), -1 on failure.
    virtual long send(const char* data, std::size_t count) = 0;
    virtual long receive(char* buffer, std::size_t capacity) = 0;
    // The error of the last failed call.
    virtual int lastError() const = 0;
    // The number the system gave the endpoint, for the log; -1 when there is none.
    virtual int descriptor() const = 0;
};

using TransportMaker = std::function<std::unique_ptr<Transport>()>;

// A TCP socket per connection.
std::unique_ptr<Transport> MakeSocketTransport();

}  // namespace nodequest
