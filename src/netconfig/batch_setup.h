#pragma once

#include <functional>
#include <optional>
#include <string>

#include "netconfig/batch_plan.h"
#include "netconfig/single_setup.h"

namespace nodequest {

// The batch network setup: the plan, the last sign-in, and the DHCP and static runs.
class BatchSetup {
  public:
    // Called after each row of a run with the row and its outcome text.
    using RowDone = std::function<void(int row, const std::string& outcome)>;

    explicit BatchSetup(BatchPlan plan) : m_plan(std::move(plan)) {}

    BatchPlan& plan() { return m_plan; }
    bool staticDone() const { return m_staticDone; }

    // DHCP for every row after the operator confirms, with a sign-in when any device demands one.
    // Returns the closing message of the run, or nullopt when the operator stopped it.
    std::optional<OperatorMessage> runDhcp(DeviceTable& devices, SetupTransport& transport,
                                           SetupOperator& prompts, const CatalogueLookup& text, Log& log,
                                           const RowDone& rowDone = {});

    // OK in static mode: the checks, a sign-in when needed, then the static run. A refused check or a
    // cancelled sign-in gives its message (empty text for a cancel); nullopt with `closeDialog` set when
    // OK only closes the dialog.
    struct OkResult {
        bool closeDialog = false;
        bool ran = false;
        OperatorMessage message;
    };
    OkResult ok(bool dhcpSelected, DeviceTable& devices, SetupTransport& transport, SetupOperator& prompts,
                const CatalogueLookup& text, Log& log, const RowDone& rowDone = {});

    // The sign-in dialog as this dialog opens it: its last ID and password when its remember choice is on.
    SignInRequest signInRequest(const CatalogueLookup& text) const;
    // What a sign-in outside a run (the API command) leaves behind: the ID and password when accepted,
    // the remember choice either way. The plan's credential column is not touched.
    void keepSignIn(const SignInAnswer& answer);

  private:
    bool signIn(SetupOperator& prompts, const CatalogueLookup& text);
    OperatorMessage run(NetworkType type, DeviceTable& devices, SetupTransport& transport,
                        const CatalogueLookup& text, Log& log, const RowDone& rowDone);
    SetupReplyStatus exchangeRow(int row, const tComUnitInfo& record, bool& sent, DeviceTable& devices,
                                 SetupTransport& transport, Log& log);

    BatchPlan m_plan;
    bool m_staticDone = false;
    bool m_rememberChoice = false;
    std::string m_id;
    std::string m_password;
};

}  // namespace nodequest
