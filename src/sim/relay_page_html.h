#pragma once

#include <string>

#include "sim/fleet.h"

namespace nodequest::sim {

// The relay's device page: a header row on the first line, then one table row per line, each a tr tag
// followed directly by its lower-case td cells (model, project, name, IP, port, netmask, MAC,
// firmware note). The closing tags share the last row's line, so no line without cells follows.
// A fleet without devices gets the "No available items" page.
std::string RelayPageHtml(const Fleet& fleet);

}  // namespace nodequest::sim
