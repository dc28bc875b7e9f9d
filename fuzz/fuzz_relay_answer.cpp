// The whole answer a TCP relay sends before it closes.
#include "discovery/relay_tcp_search.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log log;
    DeviceTable table;
    const std::string_view answer = fuzz::AsText(data, size);
    ParseRelayAnswer(answer, !answer.empty() && (answer.front() & 1) != 0, table, log);
    fuzz::Require(table.nextRow == static_cast<int>(table.devices.size()) + 1);
    return 0;
}
