#pragma once

// Stand-ins for the operator, the transport and the catalogue in setup tests.
#include <map>
#include <string>
#include <vector>

#include "netconfig/single_setup.h"

namespace nodequest {

// The built-in English texts.
inline std::string english(const CatalogueEntry& entry) {
    static const MessageCatalogue catalogue;
    return catalogue.text(entry.table, entry.key);
}

inline std::string encode(const std::string& text) {
    std::string bytes = text + '\0';
    InvertBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return EncodeBase64(bytes);
}

// Records what was sent and answers with the datagrams it was given.
class FakeTransport : public SetupTransport {
  public:
    bool multi = false;
    bool sendOk = true;
    std::vector<std::string> replies;
    std::vector<std::string> sent;
    std::vector<bool> awaited;

    bool multiAdapter() const override { return multi; }
    bool exchange(const std::string& payload, bool awaitReplies,
                  const std::function<void(const char*, std::size_t)>& onReply) override {
        sent.push_back(payload);
        awaited.push_back(awaitReplies);
        for (const auto& reply : replies) {
            onReply(reply.data(), reply.size());
        }
        return sendOk;
    }
};

class FakeOperator : public SetupOperator {
  public:
    SignInAnswer answer{true, "root", "secret", true};
    bool confirmAnswer = true;
    std::vector<SignInRequest> requests;
    std::vector<OperatorMessage> questions;
    SignInAnswer signIn(const SignInRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    bool confirm(const OperatorMessage& question) override {
        questions.push_back(question);
        return confirmAnswer;
    }
};

}  // namespace nodequest
