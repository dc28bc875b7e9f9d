// The device page an HTTP relay serves: its lines, the tag cleaning and the table rows.
#include "discovery/relay_page.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PageLines lines = RelayPageLines(fuzz::AsText(data, size));
    CleanHtml(lines);
    for (const std::string& line : lines) {
        fuzz::Require(!line.empty());
    }
    DeviceTable table;
    PhaseItem(lines, table);
    fuzz::Require(table.devices.size() <= lines.size());
    return 0;
}
