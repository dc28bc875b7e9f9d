#pragma once

#include <optional>
#include <string_view>

#include "discovery/packet_codec.h"

namespace nodequest::sim {

// The two-digit flag of a discovery packet on the wire; nullopt for anything else (foreign or
// malformed datagrams). Relayed searches always carry the default family word, so it is not checked.
std::optional<int> RequestFlag(std::string_view payload);

}  // namespace nodequest::sim
