#include "netconfig/setup_reply.h"

namespace nodequest {
namespace {

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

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
        return {{CatalogueTable::Message, message_key::kControlPackageNotSent}};
    }
    switch (status) {
        case SetupReplyStatus::kCredentialsRefused:
            return nonceUsed ? std::vector<E>{{CatalogueTable::Message, message_key::kSendFailed},
                                              {CatalogueTable::Message, message_key::kProbableCauses}}
                             : std::vector<E>{{CatalogueTable::Message, message_key::kCredentialsError},
                                              {CatalogueTable::Message, message_key::kCheckCredentials}};
        case SetupReplyStatus::kCommandRefused:
            return {{CatalogueTable::Message, message_key::kControlPackageError},
                    {CatalogueTable::Message, message_key::kCheckSettings}};
        default:
            return {{CatalogueTable::Message, message_key::kControlPackageSent},
                    {CatalogueTable::Message, message_key::kSearchAgainLater}};
    }
}

CatalogueEntry BatchRowOutcome(bool sent, SetupReplyStatus status) {
    if (!sent) {
        return {CatalogueTable::ItemString, item_key::kAllocationFailed};
    }
    switch (status) {
        case SetupReplyStatus::kCredentialsRefused:
            return {CatalogueTable::Message, message_key::kCredentialsError};
        case SetupReplyStatus::kCommandRefused:
            return {CatalogueTable::ItemString, item_key::kCommandError};
        default:
            return {CatalogueTable::ItemString, item_key::kAllocated};
    }
}

}  // namespace nodequest
