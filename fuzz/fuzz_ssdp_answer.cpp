// A datagram on the SSDP socket: an answer to the tool's search, or a search the simulator reads.
#include "discovery/ssdp_message.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const auto answer = ParseSsdpAnswer(text);
    fuzz::Require(!answer || !answer->location.empty());
    ParseSsdpSearch(text);
    return 0;
}
