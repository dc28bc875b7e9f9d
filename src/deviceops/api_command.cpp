#include "deviceops/api_command.h"

#include <cstdlib>

#include "deviceops/reply_text.h"

namespace nodequest {
namespace {

constexpr std::string_view kNumberMark = "%d";
constexpr CatalogueEntry kCommandEmpty{CatalogueTable::Message, message_key::kCommandEmpty};
constexpr CatalogueEntry kOneMarkOnly{CatalogueTable::Message, message_key::kOneMarkOnly};
constexpr CatalogueEntry kNumberMissing{CatalogueTable::Message, message_key::kNumberMissing};
constexpr CatalogueEntry kNumberTooSmall{CatalogueTable::Message, message_key::kNumberTooSmall};

std::size_t countMarks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(kNumberMark); at != std::string_view::npos;
         at = text.find(kNumberMark, at + 2)) {
        ++count;
    }
    return count;
}

}  // namespace

std::optional<ApiNumbering> ParseApiNumbering(std::string_view text) {
    if (text == "NoChange") {
        return ApiNumbering::NoChange;
    }
    if (text == "Increment") {
        return ApiNumbering::Increment;
    }
    if (text == "Decrement") {
        return ApiNumbering::Decrement;
    }
    return std::nullopt;
}

std::string CheckApiTemplate(std::string_view commandTemplate, std::string_view startText,
                             ApiNumbering numbering, int deviceCount, const CatalogueLookup& text) {
    if (commandTemplate.empty()) {
        return text(kCommandEmpty);
    }
    const std::size_t marks = countMarks(commandTemplate);
    if (marks == 0) {
        return {};
    }
    if (marks > 1) {
        return text(kOneMarkOnly);
    }
    if (startText.empty()) {
        return text(kNumberMissing);
    }
    const long start = std::strtol(std::string(startText).c_str(), nullptr, 10);
    if (numbering == ApiNumbering::Decrement && start < deviceCount - 1) {
        return text(kNumberTooSmall);
    }
    return {};
}

std::string ApiCommandForRow(std::string_view commandTemplate, long start, ApiNumbering numbering, int row) {
    const std::size_t mark = commandTemplate.find(kNumberMark);
    if (mark == std::string_view::npos) {
        return std::string(commandTemplate);
    }
    const long offset = numbering == ApiNumbering::Increment   ? row - 1
                        : numbering == ApiNumbering::Decrement ? 1 - row
                                                               : 0;
    // Only the one "%d" is replaced; any other "%" stays as typed.
    return std::string(commandTemplate.substr(0, mark)) + std::to_string(start + offset) +
           std::string(commandTemplate.substr(mark + kNumberMark.size()));
}

std::string SendApiCommand(const DeviceLink& link, const std::string& command) {
    Log& log = *link.log;
    log.printf("IP:%s, In A_SendAPI\r\n", link.ip.c_str());
    const std::string path = "/" + command;
    log.printf("00, In A_SendAPI\r\n");
    const ExchangeResult exchange = ExchangeWithDigestRetry(link, RequestFamily::Api, GetRequestLine(path),
                                                            WorkerBasicLine(link), DigestAddress(link, path));
    const std::string& reply = exchange.reply;
    log.printf("11, In A_SendAPI\r\n");
    log.printf("CreateLink result:%d, In A_SendAPI\r\n", exchange.outcome.code);
    log.printf("REPLY:%s, In A_SendAPI\r\n", reply.c_str());
    if (Contains(reply, "OK")) {
        return "Send API Cmd OK";
    }
    if (Contains(reply, "nauthorized")) {
        return "Unauthorized";
    }
    if (reply.empty() && Contains(command, "default_test")) {
        return "Send API Cmd OK";
    }
    return "unknown";
}

bool ApiCommandResetsDevices(std::string_view commandTemplate) {
    return Contains(commandTemplate, "cgi-bin/orvatest/default_test.cgi") ||
           Contains(commandTemplate, "cgi-bin/admin/factorydefault.cgi");
}

}  // namespace nodequest
