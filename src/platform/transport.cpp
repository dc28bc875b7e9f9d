#include "platform/transport.h"

namespace nodequest {
namespace {

class SocketTransport : public Transport {
  public:
    int open() override {
        m_socket.close();  // first, so the new socket gets the number the log showed for the old one
        m_socket = SocketHandle::OpenStream();
        return remember(m_socket.valid() ? 0 : LastSocketErrorCode());
    }
    int connect(std::uint32_t address, int port, std::chrono::milliseconds limit) override {
        return remember(m_socket.connect(address, port, limit));
    }
    bool waitWritable(std::chrono::milliseconds limit) override { return m_socket.waitWritable(limit); }
    bool waitReadable(std::chrono::milliseconds limit) override { return m_socket.waitReadable(limit); }
    long send(const char* data, std::size_t count) override { return noted(m_socket.send(data, count)); }
    long receive(char* buffer, std::size_t capacity) override {
        return noted(m_socket.receive(buffer, capacity));
    }
    int lastError() const override { return m_error; }
    int descriptor() const override { return m_socket.fd(); }

  private:
    int remember(int error) {
        m_error = error;
        return error;
    }
    long noted(long result) {
        if (result == -1) {
            m_error = LastSocketErrorCode();
        }
        return result;
    }

    SocketHandle m_socket;
    int m_error = 0;
};

}  // namespace

std::unique_ptr<Transport> MakeSocketTransport() {
    return std::make_unique<SocketTransport>();
}

}  // namespace nodequest
