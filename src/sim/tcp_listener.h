#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/socket_handle.h"
#include "sim/socket_service.h"

namespace nodequest::sim {

// A TCP server socket whose connections are handed, one after another, to a handler on its own thread.
class TcpListener {
  public:
    using Handler = std::function<void(int connection)>;
    TcpListener() = default;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Binds and listens on the calling thread; false (logged) when that fails.
    bool start(const std::string& address, int port, Handler handler, Log& log);

    void stop() { m_service.stop(); }

  private:
    SocketService m_service;
};

// Reads what the peer sends within the wait, up to `cap` bytes, stopping once `complete` says so.
std::string ReadRequest(int connection, std::chrono::milliseconds wait, std::size_t cap,
                        const std::function<bool(const std::string&)>& complete);

// Ends a server that polls `stopping` on its own thread: sets the flag, waits for the thread, then closes
// the listening socket.
void StopServing(std::atomic<bool>& stopping, std::thread& thread, SocketHandle& listener);

}  // namespace nodequest::sim
