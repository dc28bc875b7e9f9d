#pragma once

// Stand-ins for the operator, the transport and the catalogue in setup tests.
#include <map>
#include <string>
#include <vector>

#include "netconfig/single_setup.h"

namespace nodequest {

inline std::string english(const CatalogueEntry& entry) {
    static const std::map<std::pair<int, int>, std::string> texts = {
        {{CatalogueEntry::kMessage, 0}, "Username or password Error."},
        {{CatalogueEntry::kMessage, 17}, "DHCP will automatically allocate available IP addresses and apply them to all devices displayed in the grid table."},
        {{CatalogueEntry::kMessage, 18}, "Please click OK to contiue or CANCEL to terminate this process."},
        {{CatalogueEntry::kMessage, 19}, "Please check to see if there are still blanks need to be filled."},
        {{CatalogueEntry::kMessage, 20}, "Has IP address conflict, please check."},
        {{CatalogueEntry::kMessage, 21}, "IP address conflict"},
        {{CatalogueEntry::kMessage, 27}, "Please check username & password."},
        {{CatalogueEntry::kMessage, 28}, "Control package Error."},
        {{CatalogueEntry::kMessage, 29}, "Please check setting."},
        {{CatalogueEntry::kMessage, 30}, "Control package sent."},
        {{CatalogueEntry::kMessage, 31}, "Please try to re-search the device after one minute."},
        {{CatalogueEntry::kMessage, 32}, "Failed to send the control package."},
        {{CatalogueEntry::kMessage, 33}, "Please specify the network type first."},
        {{CatalogueEntry::kMessage, 36}, "Invalid Netmask."},
        {{CatalogueEntry::kMessage, 37}, "Invalid Gateway."},
        {{CatalogueEntry::kMessage, 38}, "Invalid DNS."},
        {{CatalogueEntry::kMessage, 41}, "Unresonable Gateway"},
        {{CatalogueEntry::kMessage, 44}, "Send control packet failed."},
        {{CatalogueEntry::kMessage, 45}, "Probably because of a timeout, username/password error or device has been set."},
        {{CatalogueEntry::kItemString, 0}, "Notice"},
        {{CatalogueEntry::kItemString, 1}, "Warning"},
        {{CatalogueEntry::kItemString, 20}, "Please Insert the ID/PW:"},
        {{CatalogueEntry::kItemString, 40}, "Command Error."},
        {{CatalogueEntry::kItemString, 41}, "Successfully allocated."},
        {{CatalogueEntry::kItemString, 42}, "Failed to be allocated."},
        {{CatalogueEntry::kItemString, 52}, "Batch Network Setup"},
        {{CatalogueEntry::kItemString, 55}, "Invalid"},
    };
    const auto found = texts.find({entry.table, entry.key});
    return found == texts.end() ? "?" : found->second;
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
