/*
 * Renders the fleet's device records as the relay's HTML table, one row per device, with cells
 * building each row from the field texts.
 */
#include "sim/relay_page_html.h"

namespace nodequest::sim {
namespace {

// Texts go into the cells as they are, without escaping.
std::string cells(std::initializer_list<std::string_view> texts) {
    std::string row = "<tr>";
    for (const auto text : texts) {
        row += "<td>";
        row += text;
        row += "</td>";
    }
    return row + "</tr>";
}

}  // namespace

std::string RelayPageHtml(const Fleet& fleet) {
    if (fleet.devices.empty()) {
        return "<html><body>\nNo available items\n</body></html>\n";
    }
    // The header row shares the first line with the opening tags, and each device row starts with
    // a newline, so the closing tags end the last row's line.
    std::string page = "<html><body><table border=1>" +
                       cells({"Model", "Project", "Name", "IP", "Port", "Netmask", "MAC", "Note"});
    for (const auto& device : fleet.devices) {
        const tComUnitInfo& r = device.record;
        // The Port column shows the record's trigger_port.
        page += "\n" +
                cells({fieldText(r.model), fieldText(r.proj), fieldText(r.name), fieldText(r.ip),
                       fieldText(r.trigger_port), fieldText(r.netmask), fieldText(r.mac), fieldText(r.note)});
    }
    return page + "</table></body></html>\n";
}

}  // namespace nodequest::sim
