/*
 * Serves the relay device page over HTTP through a TcpListener that hands each connection to
 * serve. serve reads up to the end of the request headers and logs the request line. It then
 * answers the page or a 404, always with Connection: close.
 */
#include "sim/relay_page_server.h"

#include "sim/relay_page_html.h"

namespace nodequest::sim {
namespace {

constexpr std::chrono::milliseconds kRequestWait{2000};
constexpr std::size_t kRequestCap = 16384;

std::string reply(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

bool RelayPageServer::start(const std::string& address, int port) {
    return m_listener.start(
        address, port, [this](int connection) { serve(connection); }, m_log);
}

void RelayPageServer::serve(int connection) {
    const std::string request =
        ReadRequest(connection, kRequestWait, kRequestCap,
                    [](const std::string& text) { return text.find("\r\n\r\n") != std::string::npos; });
    // Without a CRLF, find gives npos and the whole request counts as the line.
    const std::string line = request.substr(0, request.find("\r\n"));
    m_log.printf("relay page: %s\n", line.c_str());
    // This is a prefix match, so "GET /device.get?DeviceType=1 HTTP/1.1" passes, while any other
    // method or path gets the 404.
    if (line.rfind("GET /device.get", 0) != 0) {
        SendAll(connection, reply("404 Not Found", "<html><body>Not Found</body></html>\n"));
        return;
    }
    SendAll(connection, reply("200 OK", RelayPageHtml(m_fleet)));
    // Only replies that carry the page are counted.
    ++m_served;
}

}  // namespace nodequest::sim
