#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/socket_handle.h"

namespace nodequest::sim {

// A TCP server socket whose connections are handed, one after another, to a handler on its own thread.
class TcpListener {
  public:
    using Handler = std::function<void(int connection)>;
    TcpListener() = default;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;
    ~TcpListener() { stop(); }

    // Binds and listens on the calling thread; false (logged) when that fails.
    bool start(const std::string& address, int port, Handler handler, Log& log);
    void stop();

  private:
    void run();

    SocketHandle m_socket;
    Handler m_handler;
    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
};

// Reads what the peer sends within the wait, up to `cap` bytes, stopping once `complete` says so.
std::string ReadRequest(int connection, std::chrono::milliseconds wait, std::size_t cap,
                        const std::function<bool(const std::string&)>& complete);

// Sends the whole text; false when the peer went away.
bool SendAll(int connection, const std::string& text);

}  // namespace nodequest::sim
