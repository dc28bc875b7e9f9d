#include "discovery/ssdp_message.h"

#include <cctype>
#include <map>

namespace nodequest {
namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The start line and the header fields (names upper-cased, first occurrence wins) of a header block.
struct HeaderBlock {
    std::string startLine;
    std::map<std::string, std::string> fields;

    std::string field(const std::string& name) const {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    }
};

HeaderBlock parseHeaderBlock(std::string_view text) {
    HeaderBlock block;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (first) {
            block.startLine = std::string(line);
            first = false;
            continue;
        }
        if (line.empty()) {
            break;
        }
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            block.fields.emplace(upper(trim(line.substr(0, colon))),
                                 std::string(trim(line.substr(colon + 1))));
        }
    }
    return block;
}

}  // namespace

std::string BuildSsdpSearch(std::string_view searchTarget, int maxWaitSeconds) {
    return "M-SEARCH * HTTP/1.1\r\nHOST: " + std::string(kSsdpGroup) + ":" + std::to_string(kSsdpPort) +
           "\r\nMAN: \"ssdp:discover\"\r\nMX: " + std::to_string(maxWaitSeconds) +
           "\r\nST: " + std::string(searchTarget) + "\r\n\r\n";
}

std::optional<std::string> ParseSsdpSearch(std::string_view text) {
    const HeaderBlock block = parseHeaderBlock(text);
    if (upper(block.startLine) != "M-SEARCH * HTTP/1.1" || block.field("MAN") != "\"ssdp:discover\"") {
        return std::nullopt;
    }
    return block.field("ST");
}

std::string BuildSsdpAnswer(const SsdpAnswer& answer) {
    return "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\nLOCATION: " + answer.location +
           "\r\nSERVER: " + answer.server + "\r\nST: " + answer.searchTarget + "\r\nUSN: " + answer.usn +
           "\r\n\r\n";
}

std::optional<SsdpAnswer> ParseSsdpAnswer(std::string_view text) {
    const HeaderBlock block = parseHeaderBlock(text);
    const std::string status = upper(block.startLine);
    if (status.rfind("HTTP/1.", 0) != 0 || status.substr(status.find(' ') + 1, 4) != "200 ") {
        return std::nullopt;
    }
    SsdpAnswer answer{block.field("LOCATION"), block.field("ST"), block.field("USN"), block.field("SERVER")};
    if (answer.location.empty()) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace nodequest
