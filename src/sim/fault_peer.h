#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "platform/socket_handle.h"

namespace nodequest::sim {

// How a hostile TCP peer treats each connection, after reading what the client sent first.
enum class PeerFault {
    kSilent,    // accepts and never answers
    kTrickle,   // sends the answer one byte per interval, and then filler bytes the same way
    kReset,     // sends the first half of the answer, then resets the connection
    kFlood,     // sends the answer, then `floodBytes` filler bytes, then closes
    kHoldOpen,  // sends the answer and never closes
    kEndless,   // sends the answer, then filler bytes as fast as the client takes them, never ending
};

struct FaultPeerConfig {
    std::string address = "127.0.0.1";
    int port = 0;  // 0: any free port
    PeerFault fault = PeerFault::kSilent;
    std::string answer;
    std::chrono::milliseconds interval{1000};  // kTrickle: one byte each interval
    std::size_t floodBytes = 100u * 1024u * 1024u;
    char filler = 'x';
};

// A TCP server on loopback that serves one connection at a time in its fault, until stopped. It ends
// each connection when the client goes away or the peer is stopped, so a client that gives up is seen.
class FaultPeer {
  public:
    explicit FaultPeer(FaultPeerConfig config) : m_config(std::move(config)) {}
    ~FaultPeer() { stop(); }
    FaultPeer(const FaultPeer&) = delete;
    FaultPeer& operator=(const FaultPeer&) = delete;

    bool start();
    void stop();

    int port() const { return m_port; }
    std::size_t connections() const { return m_connections.load(); }
    std::size_t bytesSent() const { return m_bytesSent.load(); }

  private:
    void serve();
    void handle(int client);
    bool sendSome(int client, const char* data, std::size_t count);
    void sendFiller(int client, std::size_t count, std::chrono::milliseconds pause);
    void holdUntilStopped(int client);

    FaultPeerConfig m_config;
    SocketHandle m_listener;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_connections{0};
    std::atomic<std::size_t> m_bytesSent{0};
    std::thread m_thread;
};

}  // namespace nodequest::sim
