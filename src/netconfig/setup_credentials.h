#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// The network type a setup packet asks for, carried in its note field.
enum class NetworkType { kNone, kDhcp, kStatic, kDavid };

// The type a device's note names: "dhcp;"/"DHCP;" before "static;", else none.
NetworkType NetworkTypeFromNote(std::string_view note);
// "dhcp", "static", "david"; "" for none.
const char* NetworkTypeText(NetworkType type);

// The nonce a device's note announces: its third ";"-separated token (empty tokens skipped, the note
// read up to 128 bytes); "" when there is none.
std::string NonceFromNote(std::string_view note);
// True when the nonce is one to send (non-empty and not "none").
bool NonceInForce(std::string_view nonce);

// The credential text of a setup packet: "ID:PW", or "ID:PW:nonce" when the note announces a nonce.
struct CredentialText {
    std::string text;
    bool nonceUsed = false;
};
CredentialText BuildCredentialText(std::string_view id, std::string_view password, std::string_view note);

}  // namespace nodequest
