#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nodequest {

// An address text split into four parts at its first three dots (the fourth part is the rest),
// each read as a decimal number from its leading digits (none gives 0).
struct AddressParts {
    std::array<std::string, 4> texts;
    std::array<unsigned, 4> values{};
};
AddressParts SplitAddress(std::string_view text);

// True when every part is non-empty and at most 255.
bool PartsWithinOctets(const AddressParts& parts);

// One netmask octet after the first: zero, or at least 128 after a 255 with its ones contiguous from the top.
bool NetmaskOctetFollows(unsigned previous, unsigned octet);

// The netmask form: first octet 255; each later non-zero octet at least 128, after a 255, with its ones
// contiguous from the top.
bool IsNetmaskForm(const std::array<unsigned, 4>& octets);

// For each octet k, (address_k AND mask_k) equals (gateway_k AND mask_k).
bool SameSubnetByOctet(const std::array<unsigned, 4>& address, const std::array<unsigned, 4>& gateway,
                       const std::array<unsigned, 4>& mask);

// Four octets as "%u.%u.%u.%u".
std::string OctetsText(const std::array<unsigned, 4>& octets);

// Four octet edits form a value when each is non-empty, all digits and at most 255.
bool OctetEditsValue(const std::array<std::string, 4>& edits, std::array<unsigned, 4>& octets);

// A dotted address of four decimal parts, each at most 255 (how a plan cell is judged to hold an address).
bool IsDottedAddress(std::string_view text);

}  // namespace nodequest
