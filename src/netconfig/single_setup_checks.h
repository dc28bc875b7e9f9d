#pragma once

#include <string>
#include <vector>

#include "discovery/device_record.h"
#include "netconfig/setup_credentials.h"
#include "platform/log.h"

namespace nodequest {

// The outcome of one check of the single-device setup.
enum class SetupCheck {
    kOk,
    kInvalidAddress,       // "Invalid" <label> - [text]
    kUnreasonableGateway,  // "Unresonable Gateway" - [gateway]
    kInvalidNetmask,       // "Invalid Netmask."
    kNoNetworkType,        // "Please specify the network type first."
    kAddressConflict,      // "IP address conflict"
};

enum class AddressEdit { kIp, kGateway, kNetmask, kDns };

// The four address edits of the dialog.
struct SetupAddresses {
    std::string ip;
    std::string gateway;
    std::string netmask;
    std::string dns;

    const std::string& text(AddressEdit edit) const;
};

// On leaving an address edit: the text must be an address, and a gateway must lie in the IP's subnet.
SetupCheck CheckAddressOnExit(AddressEdit edit, const SetupAddresses& addresses);

// The address checks of Apply, in order: netmask parts, netmask form, the fourth-octet subnet test,
// then the network type. Logs the parsed values as it goes.
SetupCheck CheckApplyAddresses(const SetupAddresses& addresses, NetworkType type, Log& log);

// The address edits left empty, in the dialog's order (IP Address, Gateway, Netmask, DNS), when the type
// sends them to the device (static, DAVid). A device found through a relay page comes without gateway
// and DNS; sending it empty ones would only fail.
std::vector<AddressEdit> BlankAddresses(const SetupAddresses& addresses, NetworkType type);

// Apply's last check: the new address may not be another listed device's.
SetupCheck CheckAddressConflict(const std::string& newIp, const std::string& foundIp,
                                const std::vector<tComUnitInfo>& devices);

}  // namespace nodequest
