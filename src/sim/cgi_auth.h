#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "sim/cgi_device_config.h"

namespace nodequest::sim {

// The value of a request header (first match, name compared without case), "" when absent.
std::string HeaderValue(std::string_view request, std::string_view name);

// The parameters of a Digest Authorization value; quoted and bare values alike.
std::map<std::string, std::string> ParseDigestParameters(std::string_view value);

// The WWW-Authenticate line (with CRLF) the device sends with a 401.
std::string ChallengeLine(const CgiDeviceConfig& config, const std::string& nonce, const std::string& qop);

// Whether the Authorization header of the request proves the configured credentials for the method
// and target, the way a web server checks it. `knownNonce` tells whether a nonce was issued here.
bool BasicAccepted(std::string_view authorization, const CgiDeviceConfig& config);
bool DigestAccepted(std::string_view authorization, const CgiDeviceConfig& config, std::string_view method,
                    std::string_view target, const std::function<bool(const std::string&)>& knownNonce);

}  // namespace nodequest::sim
