// Network setup of simulated devices over loopback: the setup packet, the device's verdict and the
// outcome the operator sees.
#include <gtest/gtest.h>

#include "integration/loopback_helpers.h"
#include "netconfig/batch_setup.h"
#include "netconfig/setup_transport.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "ui/search_run.h"
#include "unit/setup_fakes.h"

namespace nodequest {
namespace {

using testing::NextLoopbackAddress;

// The operator's message when the device accepts the setup packet.
const std::string kSent = "Control package sent.\nPlease try to re-search the device after one minute.";

class NetworkSetupOverLoopback : public ::testing::Test {
  protected:
    // Each test gets three simulated devices on simAddress, all with password secret; devices 0
    // and 1 carry notes without a nonce and device 2 one with the nonce n0nce1, which the refusal
    // and nonce tests rely on.
    void SetUp() override {
        fleet = sim::GenerateFleet(3, "192.168.1.20");
        for (auto& device : fleet.devices) {
            setField(device.record.idpw, "1");
            setField(device.record.note, "static;V1.0;none");
            device.password = "secret";
        }
        setField(fleet.devices[2].record.note, "dhcp;V2.0;n0nce1");
        responder =
            std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{simAddress}, simLog);
        ASSERT_TRUE(responder->start());
    }

    // The 1000 ms collection window is what the multi-adapter test times; the tool address is the
    // route's only adapter.
    SetupRoute route(bool multi) const {
        SetupRoute route;
        route.multiAdapter = multi;
        route.adapters.add(toolAddress);
        route.adapterText = toolAddress;
        route.endpoints.broadcastAddress = simAddress;
        route.waits.collection = std::chrono::milliseconds(1000);
        route.waits.silence = std::chrono::milliseconds(300);
        return route;
    }

    // A fresh transport per call; the operator answers with user Admin and the given password, and
    // the form starts from the device's record so edit changes only what the test is about.
    ApplyResult apply(int device, const std::string& password, const std::function<void(SetupForm&)>& edit,
                      bool multi = false) {
        UdpSetupTransport transport(route(multi), log);
        prompts.answer = {true, "Admin", password, false};
        SingleSetup setup(fleet.devices[device].record, false);
        SetupForm form = setup.initialForm();
        edit(form);
        return setup.apply(form, devices, transport, prompts, english, log);
    }

    // Members initialize in declaration order, so the device side takes the first address and the
    // tool the second.
    std::string simAddress = NextLoopbackAddress();
    std::string toolAddress = NextLoopbackAddress();
    sim::Fleet fleet;
    Log simLog;
    Log log;
    DeviceTable devices;
    FakeOperator prompts;
    std::unique_ptr<sim::DiscoveryResponder> responder;
};

TEST_F(NetworkSetupOverLoopback, StaticAddressIsFoundByTheNextSearch) {
    const ApplyResult result = apply(0, "secret", [](SetupForm& form) {
        form.type = NetworkType::kStatic;
        form.addresses.ip = "192.168.1.99";
    });
    EXPECT_EQ(result.message.text, kSent) << log.text();
    // The change is checked on the responder's fleet, the device side's view.
    EXPECT_EQ(fieldText(responder->fleet().devices[0].record.ip), "192.168.1.99");

    SearchRequest request;
    request.adapterIndex = -1;
    request.adapterText = toolAddress;
    request.delay = DelayTime::kShort;
    request.endpoints.broadcastAddress = simAddress;
    // A new search from the tool's address must list the device, matched by its MAC, at the new
    // address and no longer at the old one.
    const SearchResult found = RunSearch(request, log);
    EXPECT_NE(found.table.findRecord("192.168.1.99", fieldText(fleet.devices[0].record.mac)), nullptr);
    EXPECT_EQ(found.table.findRecord("192.168.1.20", fieldText(fleet.devices[0].record.mac)), nullptr);
}

TEST_F(NetworkSetupOverLoopback, RefusalsReachTheOperator) {
    struct Case {
        const char* what;
        int device;
        std::string password;
        NetworkType type;
        std::string message;
    };
    // The same wrong password gives two texts: device 0, without a nonce, reports a credential
    // error, while device 2, whose note carries a nonce, only reports a failed send.
    const Case cases[] = {
        {"wrong password", 0, "wrong", NetworkType::kStatic,
         "Username or password Error.\nPlease check username & password."},
        {"wrong password with a nonce", 2, "wrong", NetworkType::kDhcp,
         "Send control packet failed.\nProbably because of a timeout, username/password error or device has "
         "been "
         "set."},
        {"refused type", 1, "secret", NetworkType::kDavid, "Control package Error.\nPlease check setting."},
    };
    for (const Case& c : cases) {
        const ApplyResult result = apply(c.device, c.password, [&](SetupForm& form) { form.type = c.type; });
        EXPECT_EQ(result.message.text, c.message) << c.what << "\n" << simLog.text();
    }
    // Checked after every case, so a refusal that was applied anyway would show here.
    EXPECT_EQ(fieldText(responder->fleet().devices[0].record.ip), "192.168.1.20") << "nothing was applied";
}

TEST_F(NetworkSetupOverLoopback, NonceTravelsInTheCredentialAndIsRenewed) {
    const ApplyResult result = apply(2, "secret", [](SetupForm& form) { form.type = NetworkType::kDhcp; });
    EXPECT_EQ(result.message.text, kSent) << simLog.text();
    const std::string note(fieldText(responder->fleet().devices[2].record.note));
    // The note keeps its type and version prefix while its nonce part changes.
    EXPECT_EQ(note.rfind("dhcp;V2.0;", 0), 0u);
    EXPECT_EQ(note.find("n0nce1"), std::string::npos) << "the device announces a fresh nonce after each use";
}

TEST_F(NetworkSetupOverLoopback, MultiAdapterModeCollectsForItsWholeWindow) {
    // Though the refusal arrives early, multi-adapter mode keeps collecting for the route's whole
    // 1000 ms window, hence about 1.0 s.
    double seconds = testing::SecondsTaken([&] {
        const ApplyResult result = apply(
            1, "wrong", [](SetupForm& form) { form.type = NetworkType::kStatic; }, true);
        EXPECT_EQ(result.message.text, "Username or password Error.\nPlease check username & password.");
    });
    EXPECT_TRUE(testing::WaitedAbout(seconds, 1.0));
    EXPECT_TRUE(log.contains("Multi NetCard"));
}

TEST_F(NetworkSetupOverLoopback, BatchRunGivesEachRowItsOutcome) {
    // The responder is rebuilt so that it starts from device 1's changed password.
    responder.reset();
    fleet.devices[1].password = "other";  // this device refuses the batch's credentials
    responder = std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{simAddress}, simLog);
    ASSERT_TRUE(responder->start());
    std::vector<tComUnitInfo> selected;
    for (const auto& device : fleet.devices) {
        selected.push_back(device.record);
    }
    BatchPlan plan;
    plan.fill(selected, selected);
    plan.prepareForShow();
    BatchSetup batch(std::move(plan));
    // Addresses go by row position from this start: rows 0, 1 and 2 get .50, .51 and .52, and the
    // refused row's .51 is not passed on to the next row.
    batch.plan().assignIp({"192", "168", "1", "50"});
    UdpSetupTransport transport(route(false), log);
    prompts.answer = {true, "Admin", "secret", false};
    std::vector<std::string> outcomes;
    const auto result = batch.ok(false, devices, transport, prompts, english, log,
                                 [&](int, const std::string& outcome) { outcomes.push_back(outcome); });
    ASSERT_TRUE(result.ran) << result.message.text;
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Successfully allocated.", "Username or password Error.",
                                                  "Successfully allocated."}));
    const sim::Fleet after = responder->fleet();
    EXPECT_EQ(fieldText(after.devices[0].record.ip), "192.168.1.50");
    EXPECT_EQ(fieldText(after.devices[1].record.ip), "192.168.1.21")
        << "the refused device keeps its address";
    EXPECT_EQ(fieldText(after.devices[2].record.ip), "192.168.1.52") << "the run went on after the refusal";
}

}  // namespace
}  // namespace nodequest
