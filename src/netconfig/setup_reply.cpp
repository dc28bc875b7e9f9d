#include "netconfig/setup_reply.h"

namespace nodequest {
namespace {

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::optional<SetupReplyStatus> ClassifySetupReply(std::string_view text, std::string_view foundIp,
                                                   std::string_view macSent) {
    const bool aboutDevice = holds(text, foundIp) && holds(text, macSent);
    if (aboutDevice && holds(text, "ErrorIDPW")) {
        return SetupReplyStatus::kCredentialsRefused;
    }
    if (aboutDevice && holds(text, "ErrorCmd")) {
        return SetupReplyStatus::kCommandRefused;
    }
    return std::nullopt;
}

std::vector<CatalogueEntry> SingleSetupOutcome(bool sent, SetupReplyStatus status, bool nonceUsed) {
    using E = CatalogueEntry;
    if (!sent) {
        return {{E::kMessage, 32}};  // "Failed to send the control package."
    }
    switch (status) {
        case SetupReplyStatus::kCredentialsRefused:
            return nonceUsed ? std::vector<E>{{E::kMessage, 44}, {E::kMessage, 45}}
                             : std::vector<E>{{E::kMessage, 0}, {E::kMessage, 27}};
        case SetupReplyStatus::kCommandRefused:
            return {{E::kMessage, 28}, {E::kMessage, 29}};
        default:
            return {{E::kMessage, 30}, {E::kMessage, 31}};
    }
}

CatalogueEntry BatchRowOutcome(bool sent, SetupReplyStatus status) {
    using E = CatalogueEntry;
    if (!sent) {
        return {E::kItemString, 42};  // "Failed to be allocated."
    }
    switch (status) {
        case SetupReplyStatus::kCredentialsRefused: return {E::kMessage, 0};
        case SetupReplyStatus::kCommandRefused: return {E::kItemString, 40};
        default: return {E::kItemString, 41};
    }
}

}  // namespace nodequest
