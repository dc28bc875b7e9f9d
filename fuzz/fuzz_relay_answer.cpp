// The whole answer a TCP relay sends before it closes.
#include "discovery/relay_tcp_search.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log log;
    DeviceTable table;
    ParseRelayAnswer(fuzz::AsText(data, size), table, log);
    fuzz::Require(table.nextRow == static_cast<int>(table.devices.size()) + 1);
    return 0;
}
