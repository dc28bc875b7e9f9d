#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "platform/log.h"
#include "platform/socket_handle.h"
#include "sim/cgi_auth.h"
#include "sim/tcp_listener.h"

namespace nodequest::fuzz {

constexpr int kPeerPort = 18081;

// A loopback device that answers every request with the reply the fuzzer gave, then closes. It reads the
// whole request, body included, so the client's sending is never cut short by a reset. Its address is
// taken from the process id, so targets running side by side do not share one.
class ReplyingPeer {
  public:
    ReplyingPeer()
        : m_address("127.12." + std::to_string((::getpid() >> 8) & 0xFF) + "." +
                    std::to_string((::getpid() & 0xFF) | 1)) {
        Require(m_listener.start(
            m_address, kPeerPort, [this](int fd) { answer(fd); }, m_log));
    }

    void setReply(std::string_view reply) {
        std::lock_guard lock(m_mutex);
        m_reply = reply;
    }
    const std::string& address() const { return m_address; }

  private:
    static bool wholeRequest(const std::string& request) {
        const std::size_t headerEnd = request.find("\r\n\r\n");
        if (headerEnd == std::string::npos) {
            return false;
        }
        const std::size_t length =
            std::strtoull(sim::HeaderValue(request, "Content-Length").c_str(), nullptr, 10);
        return request.size() - (headerEnd + 4) >= length;
    }

    void answer(int fd) {
        sim::ReadRequest(fd, std::chrono::milliseconds(200), 1 << 20, wholeRequest);
        std::lock_guard lock(m_mutex);
        SendAll(fd, m_reply);
    }

    std::string m_address;
    Log m_log;
    std::mutex m_mutex;
    std::string m_reply;
    sim::TcpListener m_listener;
};

}  // namespace nodequest::fuzz
