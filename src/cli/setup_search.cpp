#include "cli/setup_search.h"

#include <iostream>

namespace nodequest::cli {

bool SearchForSetup(const SearchOptions& options, SearchResult& result, SetupRoute& route, Log& log) {
    SearchRequest request;
    const std::string problem = BuildSearchRequest(options, request, log);
    if (!problem.empty()) {
        std::cerr << "cannot search: " << problem << '\n';
        return false;
    }
    result = RunSearch(request, log);
    if (!result.ran) {
        std::cerr << "cannot search: the adapter " << request.adapterText << " cannot receive\n";
        return false;
    }
    route = SetupRouteOf(request);
    return true;
}

}  // namespace nodequest::cli
