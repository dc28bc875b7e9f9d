#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "sim/onvif_clock_request.h"

namespace nodequest::sim {

// The longest password a simulated camera takes, as many real ones do.
constexpr std::size_t kLongestSimPassword = 64;

// One account of a SetUser request.
struct UserChange {
    std::string name;
    std::string password;
    std::string level;
};

// Whether the text is one of the user levels ONVIF names.
bool IsOnvifUserLevel(std::string_view level);

// The accounts a SetUser operation element changes, or the fault a camera gives for it: no account, one
// without a name, with an empty password or one longer than kLongestSimPassword, or an unknown level.
std::optional<std::vector<UserChange>> ReadSetUserRequest(const pugi::xml_node& operation,
                                                          RequestFault& fault);

}  // namespace nodequest::sim
