/*
 * Applies a checked address plan row by row and then verifies it. SendAddressPlan runs a
 * SingleSetup for each ready row, and PlanOperator answers every sign-in with the run's
 * credentials and confirms every question. A row becomes not verified when the setup finished with
 * the "package sent" message and refused otherwise. VerifyAddressPlan then promotes not-verified
 * rows whose device a search found with its planned settings.
 */
#include "netconfig/plan_run.h"

namespace nodequest {
namespace {

// Signs in with the run's ID and password whenever a device asks; nothing needs confirming.
class PlanOperator : public SetupOperator {
  public:
    // Only a reference is kept, so the PlanSignIn must outlive this operator.
    explicit PlanOperator(const PlanSignIn& signIn) : m_signIn(signIn) {}
    SignInAnswer signIn(const SignInRequest&) override {
        return {true, m_signIn.id, m_signIn.password, false};
    }
    bool confirm(const OperatorMessage&) override { return true; }

  private:
    const PlanSignIn& m_signIn;
};

// Starts from the device's initial form; a DHCP row changes only the type and keeps the form's
// addresses.
SetupForm plannedForm(const SingleSetup& setup, const PlanRow& row) {
    SetupForm form = setup.initialForm();
    form.type = row.dhcp ? NetworkType::kDhcp : NetworkType::kStatic;
    if (!row.dhcp) {
        form.addresses = row.planned;
    }
    return form;
}

// The first line of a setup's closing message: the device's refusal, or the check that stopped it.
std::string firstLine(const std::string& text) {
    // Text without a newline comes back whole.
    return text.substr(0, text.find('\n'));
}

}  // namespace

void SendAddressPlan(std::vector<PlanRowReport>& reports, DeviceTable& devices, SetupTransport& transport,
                     const PlanSignIn& signIn, const CatalogueLookup& text, Log& log,
                     const std::function<void(const PlanRowReport&)>& rowDone) {
    PlanOperator prompts(signIn);
    const std::string sentText = text({CatalogueTable::Message, message_key::kControlPackageSent});
    for (auto& report : reports) {
        if (report.outcome != PlanOutcome::kReady) {
            continue;
        }
        // Dereferencing is sound for reports from CheckAddressPlan, since a row without a found
        // device is marked not found there and never ready.
        SingleSetup setup(*report.found, false);
        const ApplyResult result =
            setup.apply(plannedForm(setup, report.row), devices, transport, prompts, text, log);
        // rfind with position 0 tests whether the message begins with the sent text.
        const bool sent =
            result.kind == ApplyResult::kFinished && result.message.text.rfind(sentText, 0) == 0;
        report.outcome = sent ? PlanOutcome::kNotVerified : PlanOutcome::kRefused;
        if (!sent) {
            report.problems.push_back(firstLine(result.message.text));
        }
        if (rowDone) {
            rowDone(report);
        }
    }
}

// Rows still not verified keep that outcome and make the result false; other outcomes do not
// count, so no not-verified rows at all gives true.
bool VerifyAddressPlan(std::vector<PlanRowReport>& reports, const std::vector<tComUnitInfo>& found) {
    bool allVerified = true;
    for (auto& report : reports) {
        if (report.outcome != PlanOutcome::kNotVerified) {
            continue;
        }
        if (FoundWithPlannedSettings(found, report.row)) {
            report.outcome = PlanOutcome::kVerified;
        }
        allVerified = allVerified && report.outcome == PlanOutcome::kVerified;
    }
    return allVerified;
}

}  // namespace nodequest
