#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "ui/search_run.h"

namespace nodequest {

// The rows a finished search shows, in grid order, each as the record's fields keyed by their names plus
// "firmware" (the grid's text) and "source" ("broadcast", "relay" or "upnp"): the shape of a JSON export.
std::vector<nlohmann::json> SearchRows(const SearchResult& result);

}  // namespace nodequest
