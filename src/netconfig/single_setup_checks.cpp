#include "netconfig/single_setup_checks.h"

#include "netconfig/address_math.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

void logParts(Log& log, const char* name, const AddressParts& parts) {
    log.printf("%s - [%d.%d.%d.%d]", name, static_cast<int>(parts.values[0]),
               static_cast<int>(parts.values[1]), static_cast<int>(parts.values[2]),
               static_cast<int>(parts.values[3]));
}

bool netmaskFormLogged(const std::array<unsigned, 4>& octets, Log& log) {
    if (octets[0] != 255) {
        return false;
    }
    for (int index = 1; index < 4; ++index) {
        log.printf("i[%d]", index);
        if (!NetmaskOctetFollows(octets[index - 1], octets[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::string& SetupAddresses::text(AddressEdit edit) const {
    switch (edit) {
        case AddressEdit::kGateway:
            return gateway;
        case AddressEdit::kNetmask:
            return netmask;
        case AddressEdit::kDns:
            return dns;
        default:
            return ip;
    }
}

SetupCheck CheckAddressOnExit(AddressEdit edit, const SetupAddresses& addresses) {
    if (!ParseDottedAddress(addresses.text(edit))) {
        return SetupCheck::kInvalidAddress;
    }
    if (edit == AddressEdit::kGateway) {
        // Converted as inet_addr does: a text it refuses counts as all ones, like the value it returns.
        const std::uint32_t none = 0xffffffffu;
        const std::uint32_t ip = ParseDottedAddress(addresses.ip).value_or(none);
        const std::uint32_t mask = ParseDottedAddress(addresses.netmask).value_or(none);
        const std::uint32_t gateway = ParseDottedAddress(addresses.gateway).value_or(none);
        if ((mask & ip) != (mask & gateway)) {
            return SetupCheck::kUnreasonableGateway;
        }
    }
    return SetupCheck::kOk;
}

SetupCheck CheckApplyAddresses(const SetupAddresses& addresses, NetworkType type, Log& log) {
    const AddressParts mask = SplitAddress(addresses.netmask);
    const AddressParts ip = SplitAddress(addresses.ip);
    const AddressParts gateway = SplitAddress(addresses.gateway);
    if (!PartsWithinOctets(mask)) {
        return SetupCheck::kInvalidNetmask;
    }
    logParts(log, "subnet", mask);
    logParts(log, "ip", ip);
    logParts(log, "gate", gateway);
    if (!netmaskFormLogged(mask.values, log)) {
        return SetupCheck::kInvalidNetmask;
    }
    if ((mask.values[3] & ip.values[3]) != (mask.values[3] & gateway.values[3])) {
        return SetupCheck::kInvalidNetmask;
    }
    return type == NetworkType::kNone ? SetupCheck::kNoNetworkType : SetupCheck::kOk;
}

std::vector<AddressEdit> BlankAddresses(const SetupAddresses& addresses, NetworkType type) {
    std::vector<AddressEdit> blanks;
    if (type != NetworkType::kStatic && type != NetworkType::kDavid) {
        return blanks;
    }
    for (const AddressEdit edit :
         {AddressEdit::kIp, AddressEdit::kGateway, AddressEdit::kNetmask, AddressEdit::kDns}) {
        if (addresses.text(edit).empty()) {
            blanks.push_back(edit);
        }
    }
    return blanks;
}

SetupCheck CheckAddressConflict(const std::string& newIp, const std::string& foundIp,
                                const std::vector<tComUnitInfo>& devices) {
    for (const auto& record : devices) {
        if (fieldText(record.ip) == newIp && newIp != foundIp) {
            return SetupCheck::kAddressConflict;
        }
    }
    return SetupCheck::kOk;
}

}  // namespace nodequest
