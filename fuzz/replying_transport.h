#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/transport.h"

namespace nodequest::fuzz {

// A device in the same process: every connection takes the whole request and answers with the reply the
// fuzzer gave, in pieces of a size the reply's length picks, then closes. No socket, no waiting.
class ReplyingTransport : public Transport {
  public:
    explicit ReplyingTransport(std::string_view reply) : m_reply(reply) {}

    int open() override { return 0; }
    int connect(std::uint32_t, int, std::chrono::milliseconds) override {
        m_offset = 0;
        return 0;
    }
    bool waitWritable(std::chrono::milliseconds) override { return true; }
    bool waitReadable(std::chrono::milliseconds) override { return true; }
    long send(const char*, std::size_t count) override { return static_cast<long>(count); }
    long receive(char* buffer, std::size_t capacity) override {
        const std::size_t piece = std::min({capacity, m_reply.size() - m_offset, 1 + m_reply.size() % 1024});
        if (piece > 0) {
            std::memcpy(buffer, m_reply.data() + m_offset, piece);
        }
        m_offset += piece;
        return static_cast<long>(piece);
    }
    int lastError() const override { return 0; }
    int descriptor() const override { return -1; }

  private:
    std::string_view m_reply;
    std::size_t m_offset = 0;
};

// What an exchange form takes to answer every connection with the reply.
inline TransportMaker ReplyingWith(std::string_view reply) {
    return [reply] { return std::make_unique<ReplyingTransport>(reply); };
}

}  // namespace nodequest::fuzz
