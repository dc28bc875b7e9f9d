#pragma once

#include "cli/search_options.h"
#include "netconfig/setup_transport.h"
#include "ui/search_run.h"

namespace nodequest::cli {

// Searches as the options say and gives the route setup packets then take (the search's own); false,
// with the reason on standard error, when the search cannot run.
bool SearchForSetup(const SearchOptions& options, SearchResult& result, SetupRoute& route, Log& log);

}  // namespace nodequest::cli
