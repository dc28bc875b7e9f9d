// Network setup across network namespaces: a tool host with adapters on two subnets, a fleet on each,
// setup packets and their answers by real broadcast.
#include <gtest/gtest.h>

#include "netconfig/batch_setup.h"
#include "netconfig/setup_transport.h"
#include "netns/topology.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "ui/search_run.h"
#include "unit/setup_fakes.h"

namespace nodequest {
namespace {

using testing::RunInNamespace;

// Five devices on each subnet give ten rows in the batch run.
constexpr int kDevicesPerSubnet = 5;

// Every device needs a sign-in; the password argument differs by subnet, so one password fits only
// one fleet.
sim::Fleet fleetNeedingSignIn(const std::string& firstIp, int macSeed, const std::string& password) {
    sim::Fleet fleet = sim::GenerateFleet(kDevicesPerSubnet, firstIp, "", macSeed);
    for (auto& device : fleet.devices) {
        setField(device.record.idpw, "1");
        setField(device.record.note, "static;V1.0;none");
        device.password = password;
    }
    return fleet;
}

class SetupAcrossSubnets : public testing::TopologyTest<kDevicesPerSubnet> {
  protected:
    void startFleets(const testing::TopologyNames& names) override {
        RunInNamespace(names.subnet1Devices, [&] { ASSERT_TRUE(subnet1.start()); });
        RunInNamespace(names.subnet2Devices, [&] { ASSERT_TRUE(subnet2.start()); });
    }

    // The route of the tool's adapter selector: one address, or "All NetCard".
    SetupRoute route(const std::string& adapter) {
        // Enumerates the adapters inside the tool namespace; "all" switches to sending through
        // every adapter. Answers are collected for up to 1000 ms, and the wait ends after 300 ms
        // of silence.
        SetupRoute route;
        RunInNamespace(names().tool,
                       [&] { EnumerateAdapters(QueryPlatformAdapters(), route.adapters, log); });
        route.multiAdapter = adapter == "all";
        route.adapterText = adapter;
        route.waits.collection = std::chrono::milliseconds(1000);
        route.waits.silence = std::chrono::milliseconds(300);
        return route;
    }

    // The transport is built inside the tool namespace, so its sockets are opened there.
    ApplyResult applyFromTool(const std::string& adapter, const tComUnitInfo& record,
                              const std::string& password, const SetupForm& form) {
        ApplyResult result;
        RunInNamespace(names().tool, [&] {
            UdpSetupTransport transport(route(adapter), log);
            // The prompt is answered with user "Admin" and the given password before apply asks
            // for a sign-in.
            prompts.answer = {true, "Admin", password, false};
            SingleSetup setup(record, false);
            result = setup.apply(form, devices, transport, prompts, english, log);
        });
        return result;
    }

    sim::Fleet fleet1 = fleetNeedingSignIn("10.31.1.100", 0, "secret");
    // The second fleet holds "other", so "secret" is refused there on every route.
    sim::Fleet fleet2 = fleetNeedingSignIn("10.31.2.100", 1000, "other");
    Log subnet1Log, subnet2Log, log;
    sim::DiscoveryResponder subnet1{fleet1, sim::ResponderOptions{}, subnet1Log};
    sim::DiscoveryResponder subnet2{fleet2, sim::ResponderOptions{}, subnet2Log};
    DeviceTable devices;
    FakeOperator prompts;
};

TEST_F(SetupAcrossSubnets, StaticAddressOnOneAdapterIsFoundByTheNextSearch) {
    const tComUnitInfo& device = fleet1.devices[0].record;
    // The form starts from the device's current settings before the static ones are filled in.
    SingleSetup opener(device, false);
    SetupForm form = opener.initialForm();
    form.type = NetworkType::kStatic;
    form.addresses = {"10.31.1.150", "10.31.1.1", "255.255.255.0", "10.31.1.1"};
    EXPECT_EQ(applyFromTool("10.31.1.1", device, "secret", form).message.text,
              "Control package sent.\nPlease try to re-search the device after one minute.")
        << log.text();

    // A fresh search through the same adapter must find the device's MAC at the new address only.
    SearchResult found;
    RunInNamespace(names().tool, [&] {
        SearchRequest request;
        EnumerateAdapters(QueryPlatformAdapters(), request.adapters, log);
        request.adapterText = "10.31.1.1";
        request.delay = DelayTime::kShort;
        found = RunSearch(request, log);
    });
    EXPECT_NE(found.table.findRecord("10.31.1.150", fieldText(device.mac)), nullptr);
    EXPECT_EQ(found.table.findRecord("10.31.1.100", fieldText(device.mac)), nullptr);
}

TEST_F(SetupAcrossSubnets, WrongPasswordIsReportedOnEveryRoute) {
    const tComUnitInfo& device = fleet2.devices[1].record;
    SetupForm form = SingleSetup(device, false).initialForm();
    form.type = NetworkType::kDhcp;
    // The refusal must be reported both through one address and through all adapters.
    for (const std::string adapter : {"10.31.2.1", "all"}) {
        EXPECT_EQ(applyFromTool(adapter, device, "secret", form).message.text,
                  "Username or password Error.\nPlease check username & password.")
            << adapter;
    }
}

TEST_F(SetupAcrossSubnets, BatchOverBothSubnetsGivesEveryRowItsOutcome) {
    std::vector<tComUnitInfo> selected;
    for (const auto* fleet : {&fleet1, &fleet2}) {
        for (const auto& device : fleet->devices) {
            selected.push_back(device.record);
        }
    }
    BatchPlan plan;
    // Every device is both the selection and the set of rows.
    plan.fill(selected, selected);
    plan.prepareForShow();
    BatchSetup batch(std::move(plan));
    std::vector<std::string> outcomes;
    RunInNamespace(names().tool, [&] {
        UdpSetupTransport transport(route("all"), log);
        prompts.answer = {true, "Admin", "secret", false};
        batch.runDhcp(devices, transport, prompts, english, log,
                      [&](int, const std::string& outcome) { outcomes.push_back(outcome); });
    });
    // One outcome per device, reported through the callback in row order.
    ASSERT_EQ(outcomes.size(), 10u);
    for (int row = 0; row < 10; ++row) {
        // The second subnet's devices hold other credentials; the run goes on past each of them.
        EXPECT_EQ(outcomes[row],
                  row < kDevicesPerSubnet ? "Successfully allocated." : "Username or password Error.")
            << "row " << row + 1;
    }
    // Every adapter address sends the packet: the tool holds two addresses on the first subnet.
    EXPECT_EQ(subnet1.setupsHandled(), 2 * kDevicesPerSubnet);
    // The second subnet is reached through one address only, so it receives one packet per device.
    EXPECT_EQ(subnet2.setupsHandled(), kDevicesPerSubnet);
}

}  // namespace
}  // namespace nodequest
