// The device page an HTTP relay serves: its lines, the tag cleaning and the table rows.
#include <algorithm>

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
    fuzz::Require(table.grid.rowCount() <= std::max(2, static_cast<int>(lines.size()) + 1));
    return 0;
}
