/*
 * Turns a SOAP datagram into a DiscoveryAnswer. It looks for ProbeMatches first and only then
 * ResolveMatches, and reads each match element of that kind. Limits on match count, list length
 * and item length bound what one datagram can make the caller keep.
 */
#include "discovery/probe_matches.h"

#include <charconv>

namespace nodequest {
namespace {

// The blank-separated words of a list, at most kMaxListItems, each at most kMaxItemLength long.
std::vector<std::string> listWords(std::string_view text) {
    // Words longer than kMaxItemLength are skipped and do not count toward kMaxListItems. For
    // example, "a  b" gives "a" and "b".
    std::vector<std::string> words;
    std::size_t position = 0;
    while (words.size() < kMaxListItems) {
        position = text.find_first_not_of(" \t\r\n", position);
        if (position == std::string_view::npos) {
            break;
        }
        // find_first_of gives npos for the last word; min clamps it to the text's end.
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", position), text.size());
        if (end - position <= kMaxItemLength) {
            words.emplace_back(text.substr(position, end - position));
        }
        position = end;
    }
    return words;
}

// Reads leading digits only: "12abc" gives 12. Text without digits, or a number too large for
// unsigned, leaves 0.
unsigned metadataVersionOf(const std::string& text) {
    unsigned version = 0;
    std::from_chars(text.data(), text.data() + text.size(), version);
    return version;
}

std::optional<DiscoveryMatch> readMatch(const pugi::xml_node& match) {
    DiscoveryMatch result;
    const pugi::xml_node reference = ChildElement(match, soap_ns::kAddressing, "EndpointReference");
    result.endpoint = ChildText(reference, soap_ns::kAddressing, "Address");
    // A match with no endpoint, or one longer than kMaxItemLength, is dropped entirely.
    if (result.endpoint.empty() || result.endpoint.size() > kMaxItemLength) {
        return std::nullopt;
    }
    const pugi::xml_node types = ChildElement(match, soap_ns::kDiscovery, "Types");
    result.types = ResolveQualifiedNames(types, types.child_value());
    if (result.types.size() > kMaxListItems) {
        result.types.resize(kMaxListItems);
    }
    result.scopes = listWords(ChildText(match, soap_ns::kDiscovery, "Scopes"));
    result.xaddrs = listWords(ChildText(match, soap_ns::kDiscovery, "XAddrs"));
    result.metadataVersion = metadataVersionOf(ChildText(match, soap_ns::kDiscovery, "MetadataVersion"));
    return result;
}

}  // namespace

std::optional<DiscoveryAnswer> ParseDiscoveryAnswer(std::string_view text) {
    const SoapDocument document = ParseSoap(text);
    if (!document) {
        return std::nullopt;
    }
    DiscoveryAnswer answer;
    pugi::xml_node list = ChildElement(document.body(), soap_ns::kDiscovery, "ProbeMatches");
    if (!list) {
        list = ChildElement(document.body(), soap_ns::kDiscovery, "ResolveMatches");
        // Left set even when ResolveMatches is also missing; the answer is discarded just below in
        // that case.
        answer.resolve = true;
    }
    if (!list) {
        return std::nullopt;
    }
    answer.messageId = ChildText(document.header(), soap_ns::kAddressing, "MessageID");
    answer.relatesTo = ChildText(document.header(), soap_ns::kAddressing, "RelatesTo");
    const std::string_view matchName = answer.resolve ? "ResolveMatch" : "ProbeMatch";
    for (const pugi::xml_node& match : ChildElements(list, soap_ns::kDiscovery, matchName)) {
        // Only kept matches count toward the limit, so dropped ones do not use up slots.
        if (answer.matches.size() == kMaxMatchesPerAnswer) {
            break;
        }
        if (std::optional<DiscoveryMatch> read = readMatch(match)) {
            answer.matches.push_back(std::move(*read));
        }
    }
    return answer;
}

}  // namespace nodequest
