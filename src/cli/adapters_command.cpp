// nodequest-cli adapters: the adapter table and the adapter selector's items.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "discovery/adapter_table.h"
#include "platform/os_description.h"

namespace nodequest::cli {
namespace {

// Runs to count() inclusive, so a table holding 2 addresses prints entries [0] to [2]: count()+1
// lines.
void printTable(const AdapterTable& table, const AdapterSelector& selector) {
    std::cout << "Adapter table (" << table.count() << " addresses)\n";
    for (int index = 0; index <= table.count(); ++index) {
        std::cout << "  [" << index << "] " << table.entry(index) << '\n';
    }
    std::cout << "Selector items\n";
    for (std::size_t index = 0; index < selector.items.size(); ++index) {
        // Only the item at selectedIndex gets a star; an index of -1, or one past the items, marks
        // none.
        const bool selected = static_cast<int>(index) == selector.selectedIndex;
        std::cout << (selected ? "* " : "  ") << "[" << index << "] " << selector.items[index] << '\n';
    }
}

void printJson(const AdapterTable& table, const AdapterSelector& selector, const AdapterQuery& query) {
    nlohmann::json json;
    json["count"] = table.count();
    json["table"] = nlohmann::json::array();
    // Same inclusive range as the text view, so the JSON "table" array has count()+1 elements.
    for (int index = 0; index <= table.count(); ++index) {
        json["table"].push_back(table.entry(index));
    }
    json["selector"] = selector.items;
    json["selected"] = selector.selectedIndex;
    json["adapters"] = nlohmann::json::array();
    for (const auto& adapter : query.adapters) {
        nlohmann::json addresses = nlohmann::json::array();
        for (const auto& address : adapter.addresses) {
            addresses.push_back({{"ip", address.ip}, {"mask", address.mask}});
        }
        json["adapters"].push_back({{"name", adapter.name},
                                    {"type", adapter.type},
                                    {"gateway", adapter.gateway},
                                    {"addresses", addresses}});
    }
    std::cout << json.dump(2) << '\n';
}

}  // namespace

void AddAdaptersCommand(CLI::App& app, CliContext& context) {
    auto* adapters = app.add_subcommand("adapters", "List this host's adapter table and selector items");
    // Static so the variable CLI11 fills at parse time still exists when the callback runs later.
    static std::string format = "table";
    adapters->add_option("--format", format, "Output format")->check(CLI::IsMember({"table", "json"}));
    adapters->callback([&context] {
        // The platform adapters are queried first; StartAdapters then fills both the table and the
        // selector from that query, the OS description and kAllNetCard.
        const AdapterQuery query = QueryPlatformAdapters();
        AdapterTable table;
        AdapterSelector selector;
        StartSockets(context.log);
        StartAdapters(query, OsDescription(), kAllNetCard, table, selector, context.log);
        if (format == "json") {
            printJson(table, selector, query);
        } else {
            printTable(table, selector);
        }
    });
}

}  // namespace nodequest::cli
