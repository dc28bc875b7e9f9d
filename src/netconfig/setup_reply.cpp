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
        return {{CatalogueTable::Message, 32}};  // "Failed to send the control package."
    }
    switch (status) {
        case SetupReplyStatus::kCredentialsRefused:
            return nonceUsed ? std::vector<E>{{CatalogueTable::Message, 44}, {CatalogueTable::Message, 45}}
                             : std::vector<E>{{CatalogueTable::Message, 0}, {CatalogueTable::Message, 27}};
        case SetupReplyStatus::kCommandRefused:
            return {{CatalogueTable::Message, 28}, {CatalogueTable::Message, 29}};
        default:
            return {{CatalogueTable::Message, 30}, {CatalogueTable::Message, 31}};
    }
}

CatalogueEntry BatchRowOutcome(bool sent, SetupReplyStatus status) {
    if (!sent) {
        return {CatalogueTable::ItemString, 42};  // "Failed to be allocated."
    }
    switch (status) {
        case SetupReplyStatus::kCredentialsRefused: return {CatalogueTable::Message, 0};
        case SetupReplyStatus::kCommandRefused: return {CatalogueTable::ItemString, 40};
        default: return {CatalogueTable::ItemString, 41};
    }
}

}  // namespace nodequest
