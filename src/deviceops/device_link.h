#pragma once

#include <string>
#include <string_view>

#include "deviceops/http_exchange.h"
#include "deviceops/request_families.h"
#include "platform/log.h"

namespace nodequest {

// Everything a worker needs to talk to one device.
struct DeviceLink {
    std::string ip;
    std::string port;
    std::string username;
    std::string password;
    ExchangeForm form;
    Log* log;
};

// "IP:port" followed by the path, the address a Digest line is computed for.
std::string DigestAddress(const DeviceLink& link, std::string_view path);

// Runs one request of the family with the given authorization line.
ExchangeResult ExchangeRequest(const DeviceLink& link, RequestFamily family, std::string_view requestLine,
                               std::string_view authorizationLine);

// A reply that asks for Digest authentication: "401 Unauthorized" (any case) and "Digest".
bool AsksForDigest(std::string_view reply);

// The Digest line answering the challenge in the reply, for a GET of the device address.
std::string DigestLineFor(const DeviceLink& link, std::string_view challengeReply,
                          std::string_view deviceAddress);

// The Basic-then-Digest sequence: the first attempt with `firstAuthorization` in `firstFamily`; on a Digest
// challenge exactly one retry in the image-accept family for `digestAddress`. Returns the last exchange;
// `digestLine` (when given) receives the Digest line of the retry.
ExchangeResult ExchangeWithDigestRetry(const DeviceLink& link, RequestFamily firstFamily,
                                       std::string_view requestLine, std::string_view firstAuthorization,
                                       std::string_view digestAddress, std::string* digestLine = nullptr);

// The plain sequence for a GET of a path: family A with the Basic line first.
ExchangeResult GetExchangeWithBasicThenDigest(const DeviceLink& link, std::string_view path);
// Its reply alone.
std::string GetWithBasicThenDigest(const DeviceLink& link, std::string_view path);

// The Basic line of the worker's credential (user, colon, password).
std::string WorkerBasicLine(const DeviceLink& link);

}  // namespace nodequest
