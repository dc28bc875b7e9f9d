#include "netconfig/batch_setup.h"

#include <gtest/gtest.h>

#include "common/md5.h"
#include "unit/setup_fakes.h"

namespace nodequest {
namespace {

tComUnitInfo device(int index, const std::string& idpw, const std::string& note = "dhcp;V1;none") {
    tComUnitInfo record = EmptyRecord();
    setField(record.family, "Orvantech");
    setField(record.model, "CAM");
    setField(record.ip, "192.168.1." + std::to_string(100 + index));
    setField(record.trigger_port, "80");
    setField(record.netmask, "255.255.255.0");
    setField(record.gateway, "192.168.1.1");
    setField(record.dns, "8.8.8.8");
    setField(record.mac, "00:00:00:00:00:0" + std::to_string(index));
    setField(record.note, note);
    setField(record.idpw, idpw);
    return record;
}

std::string plainOf(const std::string& payload) {
    std::vector<char> plain(kPacketBufferSize);
    DecodeDiscoveryPayload(payload, plain.data(), plain.size());
    return plain.data();
}

// A transport that answers the device at the given row index with a refusal.
class RefusingTransport : public FakeTransport {
  public:
    std::map<std::size_t, std::string> refusals;  // exchange number -> reply text
    bool exchange(const std::string& payload, bool awaitReplies,
                  const std::function<void(const char*, std::size_t)>& onReply) override {
        replies.clear();
        const auto refusal = refusals.find(sent.size());
        if (refusal != refusals.end()) {
            replies.push_back(encode(refusal->second));
        }
        return FakeTransport::exchange(payload, awaitReplies, onReply);
    }
};

struct BatchRun {
    DeviceTable devices;
    RefusingTransport transport;
    FakeOperator prompts;
    Log log;
    std::vector<std::string> outcomes;
};

BatchSetup batchOf(const std::vector<tComUnitInfo>& selected) {
    BatchPlan plan;
    plan.fill(selected, selected);
    plan.prepareForShow();
    return BatchSetup(std::move(plan));
}

TEST(BatchSetup, StaticRunSendsEachRowsPlannedAddressAndGoesOnAfterFailures) {
    const std::vector<tComUnitInfo> selected = {device(1, "1"), device(2, "1"), device(3, "1")};
    BatchSetup batch = batchOf(selected);
    batch.plan().assignIp({"192", "168", "1", "200"});
    BatchRun run;
    run.devices.devices = selected;
    run.transport.refusals[1] = "ErrorIDPW,192.168.1.102,00:00:00:00:00:02";
    run.transport.refusals[2] = "ErrorCmd,192.168.1.103,00:00:00:00:00:03";
    const auto result = batch.ok(false, run.devices, run.transport, run.prompts, english, run.log,
                                 [&](int, const std::string& outcome) { run.outcomes.push_back(outcome); });
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.message,
              (OperatorMessage{"Control package sent.\nPlease try to re-search the device after one minute.",
                               "Notice"}));
    EXPECT_EQ(run.outcomes, (std::vector<std::string>{"Successfully allocated.",
                                                      "Username or password Error.", "Command Error."}));
    ASSERT_EQ(run.transport.sent.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        const std::string text = plainOf(run.transport.sent[row]);
        EXPECT_NE(text.find(",192.168.1." + std::to_string(200 + row) + ","), std::string::npos) << text;
        EXPECT_NE(text.find(",static,"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 32), Md5Hex("root:secret")) << text;
    }
    EXPECT_TRUE(batch.staticDone());
    EXPECT_TRUE(batch.ok(false, run.devices, run.transport, run.prompts, english, run.log).closeDialog)
        << "after the run OK closes the dialog";
}

TEST(BatchSetup, DhcpWithoutDemandingDevicesSendsTheirOwnFlagText) {
    const std::vector<tComUnitInfo> selected = {device(1, "0"), device(2, "0")};
    BatchSetup batch = batchOf(selected);
    BatchRun run;
    const auto closing = batch.runDhcp(run.devices, run.transport, run.prompts, english, run.log);
    ASSERT_TRUE(closing.has_value());
    EXPECT_TRUE(run.prompts.requests.empty());
    ASSERT_EQ(run.prompts.questions.size(), 1u);
    EXPECT_EQ(run.prompts.questions[0].caption, "Notice!");
    EXPECT_EQ(run.prompts.questions[0].text.find("DHCP will automatically"), 0u);
    ASSERT_EQ(run.transport.sent.size(), 2u);
    const std::string text = plainOf(run.transport.sent[0]);
    EXPECT_NE(text.find(",192.168.1.101,"), std::string::npos);
    EXPECT_NE(text.find(",dhcp,"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 32), Md5Hex("0"));
    EXPECT_EQ(batch.plan().grid().cell(kPlanCredential, 1), "0");
}

TEST(BatchSetup, StoppedByTheOperatorOrByAPlanCheck) {
    const std::vector<tComUnitInfo> selected = {device(1, "1"), device(2, "0")};
    {
        BatchSetup batch = batchOf(selected);
        BatchRun run;
        run.prompts.confirmAnswer = false;
        EXPECT_EQ(batch.runDhcp(run.devices, run.transport, run.prompts, english, run.log), std::nullopt);
        EXPECT_TRUE(run.transport.sent.empty());
    }
    {
        BatchSetup batch = batchOf(selected);
        BatchRun run;
        run.prompts.answer.ok = false;
        EXPECT_EQ(batch.runDhcp(run.devices, run.transport, run.prompts, english, run.log), std::nullopt);
        EXPECT_TRUE(run.transport.sent.empty());
    }
    {
        BatchSetup batch = batchOf(selected);
        batch.plan().assignIp({"192", "168", "1", "50"});
        batch.plan().grid().setCell(kPlanDns, 2, "");
        BatchRun run;
        const auto result = batch.ok(false, run.devices, run.transport, run.prompts, english, run.log);
        EXPECT_FALSE(result.ran);
        EXPECT_EQ(result.message.text, "Please check to see if there are still blanks need to be filled.");
        EXPECT_TRUE(run.transport.sent.empty());
    }
}

TEST(BatchSetup, NonceOfTheRowJoinsItsCredential) {
    const std::vector<tComUnitInfo> selected = {device(1, "1", "static;V2;abc123")};
    BatchSetup batch = batchOf(selected);
    BatchRun run;
    batch.runDhcp(run.devices, run.transport, run.prompts, english, run.log);
    ASSERT_EQ(run.transport.sent.size(), 1u);
    const std::string text = plainOf(run.transport.sent[0]);
    EXPECT_EQ(text.substr(text.size() - 32), Md5Hex("root:secret:abc123"));
}

TEST(BatchSetup, ApiSignInIsOfferedAgainOnlyWhileRemembered) {
    BatchSetup batch = batchOf({device(1, "1")});
    EXPECT_EQ(batch.signInRequest(english).id, "Admin") << "nothing remembered yet";
    batch.keepSignIn({true, "installer", "pw1", true});
    SignInRequest request = batch.signInRequest(english);
    EXPECT_EQ(request.id, "installer");
    EXPECT_EQ(request.password, "pw1");
    EXPECT_TRUE(request.remember);
    EXPECT_EQ(batch.plan().grid().cell(kPlanCredential, 1), "1") << "the plan keeps the device's flag";

    batch.keepSignIn({false, "other", "pw2", false});  // cancelled with the box cleared
    request = batch.signInRequest(english);
    EXPECT_EQ(request.id, "Admin");
    EXPECT_EQ(request.password, "9317");
    batch.keepSignIn({false, "other", "pw2", true});  // cancelled with the box ticked again
    EXPECT_EQ(batch.signInRequest(english).id, "installer") << "a cancelled sign-in keeps the last ID";
}

}  // namespace
}  // namespace nodequest
