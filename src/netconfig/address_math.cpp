/*
 * Reads dotted IPv4 text and four-field octet edits into numbers, and tests netmask shape and
 * subnet agreement one octet at a time. SplitAddress is lenient: it cuts the text into four parts
 * and reads only their leading digits. PartsWithinOctets, OctetEditsValue and IsDottedAddress add
 * stricter checks on top of it. IsNetmaskForm walks the octets pairwise through
 * NetmaskOctetFollows.
 */
#include "netconfig/address_math.h"

#include <cctype>

namespace nodequest {
namespace {

// Stops at the first non-digit: "12a" gives 12, and "" or "x" gives 0.
unsigned leadingDecimal(std::string_view text) {
    unsigned long value = 0;
    for (const char character : text) {
        if (!std::isdigit(static_cast<unsigned char>(character))) {
            break;
        }
        value = value * 10 + static_cast<unsigned>(character - '0');
        if (value > 0xffffffffUL) {
            value = 0xffffffffUL;  // saturate instead of wrapping into a small, acceptable value
        }
    }
    return static_cast<unsigned>(value);
}

bool allDigits(std::string_view text) {
    for (const char character : text) {
        if (!std::isdigit(static_cast<unsigned char>(character))) {
            return false;
        }
    }
    return true;
}

}  // namespace

AddressParts SplitAddress(std::string_view text) {
    AddressParts parts;
    for (int index = 0; index < 4; ++index) {
        // The fourth part takes the rest, dots included: "1.2.3.4.5" gives a fourth text of "4.5"
        // with value 4.
        const std::size_t dot = index < 3 ? text.find('.') : std::string_view::npos;
        const std::string_view part = text.substr(0, dot);
        parts.texts[index] = std::string(part);
        parts.values[index] = leadingDecimal(part);
        // Once no dot is left, the text becomes empty, so the parts after it are "" with value 0.
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    }
    return parts;
}

bool PartsWithinOctets(const AddressParts& parts) {
    for (int index = 0; index < 4; ++index) {
        if (parts.texts[index].empty() || parts.values[index] > 255) {
            return false;
        }
    }
    return true;
}

bool NetmaskOctetFollows(unsigned previous, unsigned octet) {
    // A zero octet passes whatever came before it. A later non-zero octet then fails, because its
    // previous octet is not 255.
    if (octet == 0) {
        return true;
    }
    if (octet < 128 || octet > 255 || previous != 255) {
        return false;
    }
    // For example, 240 inverts to 15, and 15 & 16 is 0, so it is accepted. 208 inverts to 47, and
    // 47 & 48 is 32, so it is refused.
    const unsigned inverted = ~octet & 0xffu;  // the zeros below the ones must be contiguous
    return (inverted & (inverted + 1)) == 0;
}

bool IsNetmaskForm(const std::array<unsigned, 4>& octets) {
    if (octets[0] != 255) {
        return false;
    }
    for (int index = 1; index < 4; ++index) {
        if (!NetmaskOctetFollows(octets[index - 1], octets[index])) {
            return false;
        }
    }
    return true;
}

bool SameSubnetByOctet(const std::array<unsigned, 4>& address, const std::array<unsigned, 4>& gateway,
                       const std::array<unsigned, 4>& mask) {
    for (int index = 0; index < 4; ++index) {
        if ((address[index] & mask[index]) != (gateway[index] & mask[index])) {
            return false;
        }
    }
    return true;
}

std::string OctetsText(const std::array<unsigned, 4>& octets) {
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) +
           "." + std::to_string(octets[3]);
}

bool OctetEditsValue(const std::array<std::string, 4>& edits, std::array<unsigned, 4>& octets) {
    for (int index = 0; index < 4; ++index) {
        // Every edit must be all digits, so "1a" is refused here although leadingDecimal would
        // read it as 1. On a false result, the octets before the failing one have already been
        // overwritten.
        if (edits[index].empty() || !allDigits(edits[index])) {
            return false;
        }
        octets[index] = leadingDecimal(edits[index]);
        if (octets[index] > 255) {
            return false;
        }
    }
    return true;
}

bool IsDottedAddress(std::string_view text) {
    const AddressParts parts = SplitAddress(text);
    for (const auto& part : parts.texts) {
        // The all-digits test also refuses "1.2.3.4.5", because its fourth part "4.5" contains a
        // dot.
        if (part.empty() || !allDigits(part)) {
            return false;
        }
    }
    return PartsWithinOctets(parts);
}

}  // namespace nodequest
