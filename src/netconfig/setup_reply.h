#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_catalogue.h"

namespace nodequest {

// What the answers to a setup packet said about it.
enum class SetupReplyStatus { kNone, kCredentialsRefused, kCommandRefused };

// A decoded answer counts only when it also holds the device's address as found and the MAC sent:
// "ErrorIDPW" refuses the credentials, else "ErrorCmd" refuses the command; other answers say nothing.
std::optional<SetupReplyStatus> ClassifySetupReply(std::string_view text, std::string_view foundIp,
                                                   std::string_view macSent);

constexpr CatalogueEntry kNoticeCaption{CatalogueTable::ItemString, item_key::kNotice};
constexpr CatalogueEntry kWarningCaption{CatalogueTable::ItemString, item_key::kWarning};

// A message box for the operator: its text and its caption, in the language in force.
struct OperatorMessage {
    std::string text;
    std::string caption;
    bool operator==(const OperatorMessage&) const = default;
};

// The single-device outcome: one or two messages joined by a line break.
std::vector<CatalogueEntry> SingleSetupOutcome(bool sent, SetupReplyStatus status, bool nonceUsed);

// The outcome a batch row shows in its allocation column.
CatalogueEntry BatchRowOutcome(bool sent, SetupReplyStatus status);

}  // namespace nodequest
