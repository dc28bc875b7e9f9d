#include "netconfig/plan_run.h"

#include <gtest/gtest.h>

#include "unit/setup_fakes.h"

namespace nodequest {
namespace {

tComUnitInfo device(const std::string& ip, const std::string& mac, const std::string& idpw) {
    tComUnitInfo record = EmptyRecord();
    setField(record.ip, ip);
    setField(record.mac, mac);
    setField(record.netmask, "255.255.255.0");
    setField(record.gateway, "10.1.0.1");
    setField(record.dns, "10.1.0.1");
    setField(record.note, "static;V1;none");
    setField(record.idpw, idpw);
    setField(record.family, "Orvantech");
    return record;
}

// Answers each exchange with the datagrams queued for it.
class ScriptedTransport : public SetupTransport {
  public:
    std::vector<std::vector<std::string>> answers;
    std::vector<bool> awaited;
    bool multiAdapter() const override { return false; }
    bool exchange(const std::string&, bool awaitReplies,
                  const std::function<void(const char*, std::size_t)>& onReply) override {
        const std::size_t index = awaited.size();
        awaited.push_back(awaitReplies);
        for (const auto& answer : index < answers.size() ? answers[index] : std::vector<std::string>{}) {
            onReply(answer.data(), answer.size());
        }
        return true;
    }
};

TEST(PlanRun, SendsReadyRowsAndVerifiesWhatTheNextSearchShows) {
    std::vector<tComUnitInfo> found = {
        device("10.1.0.10", "00:1E:00:00:00:01", "1"), device("10.1.0.11", "00:1E:00:00:00:02", "1"),
        device("10.1.0.12", "00:1E:00:00:00:03", "0"), device("10.1.0.13", "00:1E:00:00:00:04", "0")};
    const AddressPlan plan = ReadAddressPlan(
        "MAC,IP,Netmask,Gateway,DNS\n"
        "00:1E:00:00:00:01,10.1.0.20,255.255.255.0,10.1.0.1,10.1.0.1\n"
        "00:1E:00:00:00:02,10.1.0.21,255.255.255.0,10.1.0.1,10.1.0.1\n"
        "00:1E:00:00:00:03,DHCP,,,\n"
        "00:1E:00:00:00:04,10.1.0.23,255.255.255.0,10.1.0.1,10.1.0.1\n"
        "00:1E:00:00:00:05,10.1.0.24,255.255.255.0,10.1.0.1,10.1.0.1\n"
        "00:1E:00:00:00:01,10.1.0.20,255.255.255.0,10.1.0.1,10.1.0.9\n");
    ASSERT_EQ(plan.error, "");
    auto reports = CheckAddressPlan(plan, found, {});
    reports.pop_back();  // the MAC twice: both rows are problems; keep only the first
    reports[0].outcome = PlanOutcome::kReady;
    reports[0].problems.clear();

    ScriptedTransport transport;
    transport.answers = {{}, {encode("Orvantech,01,ErrorIDPW,10.1.0.11,00:1E:00:00:00:02")}};
    DeviceTable devices;
    devices.devices = found;
    Log log;
    std::vector<std::string> told;
    SendAddressPlan(reports, devices, transport, {"Admin", "secret"}, english, log,
                    [&](const PlanRowReport& report) { told.push_back(report.row.mac); });
    EXPECT_EQ(told, (std::vector<std::string>{"00:1E:00:00:00:01", "00:1E:00:00:00:02", "00:1E:00:00:00:03",
                                              "00:1E:00:00:00:04"}));
    EXPECT_EQ(transport.awaited, (std::vector<bool>{true, true, false, false}))
        << "a sign-in awaits the answer";
    EXPECT_EQ(reports[1].outcome, PlanOutcome::kRefused);
    EXPECT_EQ(reports[1].problems, std::vector<std::string>{"Username or password Error."});
    EXPECT_EQ(reports[4].outcome, PlanOutcome::kNotFound);
    EXPECT_EQ(log.text().find("secret"), std::string::npos);

    // The next search: the first device moved, the third took DHCP, the fourth did not change.
    setField(found[0].ip, "10.1.0.20");
    setField(found[2].note, "dhcp;V1;none");
    EXPECT_FALSE(VerifyAddressPlan(reports, found));
    const PlanOutcome expected[] = {PlanOutcome::kVerified, PlanOutcome::kRefused, PlanOutcome::kVerified,
                                    PlanOutcome::kNotVerified, PlanOutcome::kNotFound};
    for (std::size_t row = 0; row < reports.size(); ++row) {
        EXPECT_EQ(PlanOutcomeText(reports[row].outcome), std::string(PlanOutcomeText(expected[row]))) << row;
    }
    setField(found[3].ip, "10.1.0.23");
    EXPECT_TRUE(VerifyAddressPlan(reports, found));
    EXPECT_EQ(reports[3].outcome, PlanOutcome::kVerified);
}

}  // namespace
}  // namespace nodequest
