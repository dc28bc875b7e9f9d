// A UPnP device description; the first line is the location it was fetched from, the rest the XML.
#include "discovery/upnp_description.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [location, xml] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    ParseDeviceDescription(xml, location);
    return 0;
}
