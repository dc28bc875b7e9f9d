// nodequest-cli upnp: the UPnP root devices that answer a search, with their nineteen texts.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "discovery/http_description_fetcher.h"
#include "discovery/port_forward_engine.h"
#include "discovery/ssdp_device_finder.h"

namespace nodequest::cli {
namespace {

// The kept entries, found as the window's search finds them; with `all`, every root device.
std::vector<UpnpEntry> findEntries(bool all, Log& log) {
    auto finder = std::make_shared<SsdpDeviceFinder>(SsdpSearchOptions{},
                                                     std::make_shared<HttpDescriptionFetcher>(), log);
    if (all) {
        return finder->findRootDevices();
    }
    CPortForwardEngine engine(finder);
    engine.start();
    engine.waitForEnd();
    std::vector<UpnpEntry> entries = engine.entries();
    engine.closeEndEvent();
    return entries;
}

void printTable(const std::vector<UpnpEntry>& entries) {
    std::cout << entries.size() << " UPnP device(s)\n";
    for (std::size_t index = 0; index < entries.size(); ++index) {
        std::cout << "[" << index + 1 << "]\n";
        for (std::size_t text = 0; text < kUpnpTextCount; ++text) {
            std::cout << "  " << kUpnpTextLabels[text] << ": " << entries[index].texts[text] << '\n';
        }
    }
}

void printJson(const std::vector<UpnpEntry>& entries) {
    nlohmann::json json = nlohmann::json::array();
    for (const UpnpEntry& entry : entries) {
        nlohmann::json texts;
        for (std::size_t text = 0; text < kUpnpTextCount; ++text) {
            texts[kUpnpTextLabels[text]] = entry.texts[text];
        }
        json.push_back(texts);
    }
    std::cout << json.dump(2) << '\n';
}

}  // namespace

void AddUpnpCommand(CLI::App& app, CliContext& context) {
    auto* upnp = app.add_subcommand("upnp", "List the Axis and Vivotek cameras that answer a UPnP search");
    static bool all = false;
    static std::string format = "table";
    upnp->add_flag("--all", all, "List every root device that answers, whatever its maker");
    upnp->add_option("--format", format, "Output format")->check(CLI::IsMember({"table", "json"}));
    upnp->callback([&context] {
        const std::vector<UpnpEntry> entries = findEntries(all, context.log);
        if (format == "json") {
            printJson(entries);
        } else {
            printTable(entries);
        }
    });
}

}  // namespace nodequest::cli
