/*
 * Reads and checks the accounts of a SetUser request for a simulated camera. A single invalid
 * account faults the whole request, so no partial list is ever returned.
 */
#include "sim/onvif_user_request.h"

#include "discovery/soap_xml.h"

namespace nodequest::sim {
namespace {

// Blanks are part of a password: its text is taken as it is.
std::string passwordText(const pugi::xml_node& user) {
    return ChildElement(user, soap_ns::kSchema, "Password").text().get();
}

}  // namespace

// The comparison is exact and case-sensitive, so "administrator" is not a level.
bool IsOnvifUserLevel(std::string_view level) {
    for (const std::string_view known : {"Administrator", "Operator", "User", "Anonymous", "Extended"}) {
        if (level == known) {
            return true;
        }
    }
    return false;
}

std::optional<std::vector<UserChange>> ReadSetUserRequest(const pugi::xml_node& operation,
                                                          RequestFault& fault) {
    std::vector<UserChange> changes;
    // Accounts are checked in order of name, then password, then level, and the first failure sets
    // the fault and ends the read.
    for (const pugi::xml_node& user : ChildElements(operation, soap_ns::kDevice, "User")) {
        UserChange change{ChildText(user, soap_ns::kSchema, "Username"), passwordText(user),
                          ChildText(user, soap_ns::kSchema, "UserLevel")};
        if (change.name.empty()) {
            fault = {"InvalidArgVal", "Username missing"};
            return std::nullopt;
        }
        // Length counts bytes: a 64-byte password is taken and a 65-byte one refused.
        if (change.password.empty() || change.password.size() > kLongestSimPassword) {
            fault = {"InvalidArgVal", "The password is empty or too long"};
            return std::nullopt;
        }
        if (!IsOnvifUserLevel(change.level)) {
            fault = {"InvalidArgVal", "Unknown user level"};
            return std::nullopt;
        }
        changes.push_back(std::move(change));
    }
    // An operation without any User element is a fault too, not an empty change list.
    if (changes.empty()) {
        fault = {"InvalidArgVal", "No user given"};
        return std::nullopt;
    }
    return changes;
}

}  // namespace nodequest::sim
