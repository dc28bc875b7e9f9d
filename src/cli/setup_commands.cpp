// nodequest-cli setup | batch-setup: network settings of one device or of a batch, found by MAC.
#include <iostream>

#include "cli/cli_context.h"
#include "cli/device_targets.h"
#include "cli/setup_search.h"
#include "netconfig/batch_setup.h"

namespace nodequest::cli {
namespace {

struct SetupOptions {
    SearchOptions search;
    std::vector<std::string> macs;
    bool dhcp = false;
    bool isStatic = false;
    std::string ip, netmask, gateway, dns;
    std::string user = "Admin";
    std::string password;
};

// The operator's answers come from the options: sign in with them, confirm every question.
class OptionsOperator : public SetupOperator {
  public:
    OptionsOperator(std::string user, std::string password)
        : m_user(std::move(user)), m_password(std::move(password)) {}
    SignInAnswer signIn(const SignInRequest&) override { return {true, m_user, m_password, false}; }
    bool confirm(const OperatorMessage&) override { return true; }

  private:
    std::string m_user;
    std::string m_password;
};

void addSharedOptions(CLI::App* command, SetupOptions& options) {
    command->add_option("--adapter", options.search.adapter, "Adapter address, or all (default: the first)");
    command->add_option("--relay", options.search.relay,
                        "Search and send through this relay address over UDP instead of broadcasting");
    command->add_option("--delay", options.search.delay, "Delay time of the search")
        ->check(CLI::IsMember({"short", "middle", "long"}));
    command->add_option("--user", options.user, "Device ID (default Admin)");
    command->add_option("--password", options.password,
                        "Device password (default 9317, or NODEQUEST_PASSWORD)");
    auto* dhcp = command->add_flag("--dhcp", options.dhcp, "Switch to DHCP");
    auto* isStatic = command->add_flag("--static", options.isStatic, "Switch to the static settings given");
    dhcp->excludes(isStatic);
    command->add_option("--netmask", options.netmask, "Static netmask");
    command->add_option("--gateway", options.gateway, "Static gateway");
    command->add_option("--dns", options.dns, "Static DNS server");
}

void requireMode(SetupOptions& options, const std::string& ipOption) {
    if (!options.dhcp && !options.isStatic) {
        UsageError("choose --dhcp or --static");
    }
    if (options.isStatic &&
        (options.ip.empty() || options.netmask.empty() || options.gateway.empty() || options.dns.empty())) {
        UsageError("--static needs " + ipOption + ", --netmask, --gateway and --dns");
    }
    options.search.protocol = "UDP";  // a relay carries setup packets only over UDP
}

const tComUnitInfo* deviceWithMac(const DeviceTable& table, const std::string& mac) {
    for (const auto& record : table.devices) {
        if (fieldText(record.mac) == mac) {
            return &record;
        }
    }
    std::cerr << "no device with MAC " << mac << " was found\n";
    return nullptr;
}

int runSetup(const SetupOptions& options, Log& log) {
    SearchResult found;
    SetupRoute route;
    if (!SearchForSetup(options.search, found, route, log)) {
        return kExitFailure;
    }
    const tComUnitInfo* record = deviceWithMac(found.table, options.macs.front());
    if (record == nullptr) {
        return kExitFailure;
    }
    const MessageCatalogue catalogue;
    const CatalogueLookup text = LookupIn(catalogue);
    SingleSetup setup(*record, false);
    SetupForm form = setup.initialForm();
    form.type = options.dhcp ? NetworkType::kDhcp : NetworkType::kStatic;
    if (options.isStatic) {
        form.addresses = {options.ip, options.gateway, options.netmask, options.dns};
        const std::pair<AddressEdit, const char*> edits[] = {{AddressEdit::kIp, "IP Address"},
                                                             {AddressEdit::kNetmask, "Netmask"},
                                                             {AddressEdit::kGateway, "Gateway"},
                                                             {AddressEdit::kDns, "DNS"}};
        for (const auto& [edit, label] : edits) {
            if (const auto refused = setup.addressExitMessage(edit, form.addresses, label, text)) {
                std::cerr << refused->text << '\n';
                return kExitFailure;
            }
        }
    }
    UdpSetupTransport transport(route, log);
    OptionsOperator prompts(options.user, PasswordOrDefault(options.password));
    const ApplyResult result = setup.apply(form, found.table, transport, prompts, text, log);
    const bool sent =
        result.kind == ApplyResult::kFinished &&
        result.message.text.rfind(text({CatalogueTable::Message, message_key::kControlPackageSent}), 0) == 0;
    (sent ? std::cout : std::cerr) << result.message.text << '\n';
    return sent ? kExitOk : kExitFailure;
}

std::optional<std::string> planStatic(BatchPlan& plan, const SetupOptions& options,
                                      const CatalogueLookup& text) {
    auto octets = [](const std::string& address) {
        std::array<std::string, 4> parts;
        std::size_t start = 0;
        for (int index = 0; index < 4; ++index) {
            const std::size_t dot = index < 3 ? address.find('.', start) : std::string::npos;
            parts[index] = address.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            start = dot == std::string::npos ? address.size() : dot + 1;
        }
        return parts;
    };
    plan.assignIp(octets(options.ip));
    if (auto refused = plan.assignGateway(octets(options.gateway), text)) {
        return refused;
    }
    if (auto refused = plan.assignNetmask(octets(options.netmask), text)) {
        return refused;
    }
    return plan.assignDns(octets(options.dns), text);
}

int runBatchSetup(const SetupOptions& options, Log& log) {
    SearchResult found;
    SetupRoute route;
    if (!SearchForSetup(options.search, found, route, log)) {
        return kExitFailure;
    }
    std::vector<tComUnitInfo> selected;
    for (const auto& mac : options.macs) {
        if (const tComUnitInfo* record = deviceWithMac(found.table, mac)) {
            selected.push_back(*record);
        }
    }
    if (selected.empty()) {
        return kExitFailure;
    }
    const MessageCatalogue catalogue;
    const CatalogueLookup text = LookupIn(catalogue);
    BatchPlan plan;
    plan.fill(selected, found.table.devices);
    plan.prepareForShow();
    if (options.isStatic) {
        if (const auto refused = planStatic(plan, options, text)) {
            std::cerr << *refused << '\n';
            return kExitFailure;
        }
    }
    std::vector<std::string> planned;
    for (int row = 1; row <= plan.rowCount(); ++row) {
        planned.push_back(options.dhcp ? "dhcp" : plan.grid().cell(kPlanAllocation, row));
    }
    BatchSetup batch(std::move(plan));
    UdpSetupTransport transport(route, log);
    OptionsOperator prompts(options.user, PasswordOrDefault(options.password));
    bool allDone = selected.size() == options.macs.size();
    const auto rowDone = [&](int row, const std::string& outcome) {
        const GridModel& grid = batch.plan().grid();
        std::cout << grid.cell(kPlanMac, row) << "  " << grid.cell(kPlanFoundIp, row) << "  "
                  << planned[row - 1] << "  " << outcome << std::endl;
        allDone = allDone && outcome == text({CatalogueTable::ItemString, item_key::kAllocated});
    };
    if (options.dhcp) {
        batch.runDhcp(found.table, transport, prompts, text, log, rowDone);
        return allDone ? kExitOk : kExitFailure;
    }
    const auto result = batch.ok(false, found.table, transport, prompts, text, log, rowDone);
    if (!result.ran) {
        std::cerr << result.message.text << '\n';
        return kExitFailure;
    }
    return allDone ? kExitOk : kExitFailure;
}

}  // namespace

void AddSetupCommands(CLI::App& app, CliContext& context) {
    auto* setup = app.add_subcommand("setup", "Change the network settings of one device, found by its MAC");
    static SetupOptions single;
    static std::string mac;
    setup->add_option("--mac", mac, "MAC address of the device, as a search lists it")->required();
    setup->add_option("--ip", single.ip, "Static IP address");
    addSharedOptions(setup, single);
    setup->callback([&context] {
        requireMode(single, "--ip");
        single.macs = {mac};
        context.exitCode = runSetup(single, context.log);
    });

    auto* batch =
        app.add_subcommand("batch-setup", "Give several devices DHCP or consecutive static addresses");
    static SetupOptions many;
    batch->add_option("--mac", many.macs, "MAC addresses of the devices, in the order addresses are given")
        ->required();
    batch->add_option("--start-ip", many.ip, "First static address; taken addresses are skipped");
    addSharedOptions(batch, many);
    batch->callback([&context] {
        requireMode(many, "--start-ip");
        context.exitCode = runBatchSetup(many, context.log);
    });
}

}  // namespace nodequest::cli
