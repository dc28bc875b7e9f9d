#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "discovery/ssdp_client.h"

namespace nodequest {

// The description locations worth fetching, in the order their first answer came: answers that parse,
// whose LOCATION is an http URL on the very host the answer came from, each location once, at most
// `limit` of them. Everything else is dropped with a log line.
std::vector<std::string> DescriptionLocations(const std::vector<SsdpDatagram>& datagrams, std::size_t limit,
                                              Log& log);

}  // namespace nodequest
