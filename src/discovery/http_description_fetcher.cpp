#include "discovery/http_description_fetcher.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "discovery/http_reply_body.h"
#include "discovery/upnp_url.h"

namespace nodequest {
namespace {

constexpr std::size_t kHeaderAllowance = 16 * 1024;

class Socket {
  public:
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

  private:
    int m_fd;
};

// Waits for the events until the deadline; false when it passed or the wait failed.
bool waitFor(int fd, short events, DescriptionFetcher::Deadline deadline) {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

FetchResult failure(std::string why) {
    return FetchResult{false, {}, std::move(why)};
}

bool connectTo(const Socket& socket, const sockaddr_in& address, DescriptionFetcher::Deadline deadline) {
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        return true;
    }
    if (errno != EINPROGRESS || !waitFor(socket.fd(), POLLOUT, deadline)) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    return ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool sendAll(const Socket& socket, const std::string& request, DescriptionFetcher::Deadline deadline) {
    std::size_t sent = 0;
    while (sent < request.size()) {
        if (!waitFor(socket.fd(), POLLOUT, deadline)) {
            return false;
        }
        const ssize_t count = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        sent += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return true;
}

}  // namespace

FetchResult HttpDescriptionFetcher::fetch(const std::string& url, Deadline deadline) {
    const std::optional<HttpUrl> target = ParseHttpUrl(url);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (!target || ::inet_pton(AF_INET, target->host.c_str(), &address.sin_addr) != 1) {
        return failure("not an http address of an IPv4 host");
    }
    address.sin_port = htons(static_cast<std::uint16_t>(target->port));
    Socket socket;
    if (socket.fd() < 0) {
        return failure(std::string("socket: ") + std::strerror(errno));
    }
    if (!connectTo(socket, address, deadline)) {
        return failure("no connection");
    }
    const std::string request = "GET " + target->path + " HTTP/1.1\r\nHost: " + target->host + ":" +
                                std::to_string(target->port) + "\r\nConnection: close\r\n\r\n";
    if (!sendAll(socket, request, deadline)) {
        return failure("request not sent");
    }
    std::string reply;
    char buffer[16 * 1024];
    while (true) {
        if (!waitFor(socket.fd(), POLLIN, deadline)) {
            return failure("no complete reply in time");
        }
        const ssize_t count = ::recv(socket.fd(), buffer, sizeof(buffer), 0);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return failure(std::string("recv: ") + std::strerror(errno));
        }
        reply.append(buffer, static_cast<std::size_t>(count));
        if (reply.size() > m_maxBytes + kHeaderAllowance) {
            return failure("reply too large");
        }
    }
    std::optional<std::string> body = BodyOfHttpReply(reply);
    if (!body) {
        return failure("not a complete 200 reply");
    }
    if (body->size() > m_maxBytes) {
        return failure("reply too large");
    }
    return FetchResult{true, std::move(*body), {}};
}

}  // namespace nodequest
