/*
 * Drives a batch network setup over the rows of a BatchPlan. runDhcp (DHCP) and ok (static) both
 * end in run, which builds each row's setup record, sends it through exchangeRow and writes the
 * row's outcome text into the plan's allocation column. A sign-in is asked only when some row
 * needs one. An accepted sign-in stores the ID, password and remember choice and puts "ID:PW" into
 * the plan before any row is built. m_staticDone makes any OK after a static run only ask to close
 * the dialog, and signInRequest and keepSignIn share the same remembered ID, password and choice.
 */
#include "netconfig/batch_setup.h"

#include <vector>

#include "netconfig/setup_answers.h"

namespace nodequest {
namespace {

constexpr CatalogueEntry kDhcpExplained{CatalogueTable::Message, message_key::kDhcpExplained};
constexpr CatalogueEntry kOkToContinue{CatalogueTable::Message, message_key::kOkToContinue};
constexpr CatalogueEntry kPackageSent{CatalogueTable::Message, message_key::kControlPackageSent};
constexpr CatalogueEntry kSearchAgain{CatalogueTable::Message, message_key::kSearchAgainLater};

}  // namespace

SignInRequest BatchSetup::signInRequest(const CatalogueLookup& text) const {
    return PrefilledSignIn(m_rememberChoice, m_id, m_password, text);
}

// The remember choice is kept even when the answer was cancelled; a cancelled answer leaves the
// previous ID and password in place.
void BatchSetup::keepSignIn(const SignInAnswer& answer) {
    m_rememberChoice = answer.remember;
    if (answer.ok) {
        m_id = answer.id;
        m_password = answer.password;
    }
}

// Unlike keepSignIn, a cancel changes nothing here; an accepted answer also writes "ID:PW" into
// every plan row.
bool BatchSetup::signIn(SetupOperator& prompts, const CatalogueLookup& text) {
    const SignInAnswer answer = prompts.signIn(signInRequest(text));
    if (!answer.ok) {
        return false;
    }
    m_id = answer.id;
    m_password = answer.password;
    m_rememberChoice = answer.remember;
    m_plan.setCredentials(m_id, m_password);
    return true;
}

std::optional<OperatorMessage> BatchSetup::runDhcp(DeviceTable& devices, SetupTransport& transport,
                                                   SetupOperator& prompts, const CatalogueLookup& text,
                                                   Log& log, const RowDone& rowDone) {
    // Cleared before the question is asked, so even a run the operator cancels leaves the
    // allocation column empty.
    m_plan.clearAllocation();
    // The caption is the notice word with an exclamation mark, as this question has always had.
    const OperatorMessage question{text(kDhcpExplained) + "\n\n" + text(kOkToContinue),
                                   text(kNoticeCaption) + "!"};
    if (!prompts.confirm(question)) {
        return std::nullopt;
    }
    // The sign-in is asked only when some row demands it; cancelling it stops the run before
    // anything is sent.
    if (m_plan.rowsDemandingSignIn() > 0 && !signIn(prompts, text)) {
        return std::nullopt;
    }
    return run(NetworkType::kDhcp, devices, transport, text, log, rowDone);
}

BatchSetup::OkResult BatchSetup::ok(bool dhcpSelected, DeviceTable& devices, SetupTransport& transport,
                                    SetupOperator& prompts, const CatalogueLookup& text, Log& log,
                                    const RowDone& rowDone) {
    // The subnet check comes first, so OK is refused while any row fails it, even with DHCP chosen
    // or after a static run.
    if (auto refused = m_plan.checkSubnets(text)) {
        return {false, false, {*refused, text(kNoticeCaption)}};
    }
    if (dhcpSelected || m_staticDone) {
        return {true, false, {}};
    }
    int signInRows = 0;
    // Besides refusing, this counts the rows that ask for sign-in into signInRows; a refusal
    // returns closeDialog and ran both false.
    if (auto refused = m_plan.checkStaticRows(devices.devices, text, signInRows)) {
        return {false, false, {*refused, text(kNoticeCaption)}};
    }
    // A cancelled sign-in returns an empty message and no run.
    if (signInRows > 0 && !signIn(prompts, text)) {
        return {false, false, {}};
    }
    OperatorMessage closing = run(NetworkType::kStatic, devices, transport, text, log, rowDone);
    // Set whatever the rows' outcomes were, so every later OK takes the close-only branch above.
    m_staticDone = true;
    return {false, true, closing};
}

// When the packet cannot be built (a nonzero result), sent stays false and the status stays kNone
// without the transport being used. Otherwise sent is the transport's result, and the status is
// the last verdict ClassifySetupReply gave for any reply; replies without a verdict leave it
// unchanged.
SetupReplyStatus BatchSetup::exchangeRow(int row, const tComUnitInfo& record, bool& sent,
                                         DeviceTable& devices, SetupTransport& transport, Log& log) {
    SetupReplyStatus status = SetupReplyStatus::kNone;
    std::string payload;
    sent = BuildDiscoveryPacket(kFlagNetworkSetup, &record, payload, FamilyWord(), log) == 0;
    if (!sent) {
        return status;
    }
    log.printf(transport.multiAdapter() ? "Multi NetCard" : "One NetCard");
    // The row's found address and the record's MAC are taken before the exchange so the callback
    // can match each reply to this row's device.
    const std::string foundIp = m_plan.grid().cell(kPlanFoundIp, row);
    const std::string mac(fieldText(record.mac));
    sent = transport.exchange(payload, true, [&](const char* data, std::size_t length) {
        // Each reply is decoded into a fresh buffer, and only the decoded length is passed on.
        std::vector<char> plain(kPacketBufferSize);
        const std::size_t decoded =
            DecodeDiscoveryPayload(std::string_view(data, length), plain.data(), plain.size());
        TakeSetupAnswer(plain.data(), decoded, {foundIp, mac}, devices, log);
        log.printf("recv msg - [%s]", plain.data());
        log.printf("ip[%s] mac[%s]", std::string(fieldText(record.ip)).c_str(), mac.c_str());
        if (const auto verdict = ClassifySetupReply(plain.data(), foundIp, mac)) {
            status = *verdict;
            if (!transport.multiAdapter()) {
                log.printf(status == SetupReplyStatus::kCredentialsRefused ? "SendSetUpNetwork_ret -2"
                                                                           : "SendSetUpNetwork_ret -1");
            }
        }
    });
    return status;
}

OperatorMessage BatchSetup::run(NetworkType type, DeviceTable& devices, SetupTransport& transport,
                                const CatalogueLookup& text, Log& log, const RowDone& rowDone) {
    // Plan rows are 1 to rowCount, since rowCount is one less than the grid's rows.
    for (int row = 1; row <= m_plan.rowCount(); ++row) {
        const tComUnitInfo record = m_plan.setupRecord(row, type, log);
        bool sent = false;
        const SetupReplyStatus status = exchangeRow(row, record, sent, devices, transport, log);
        const std::string outcome = text(BatchRowOutcome(sent, status));
        // The outcome text replaces the planned address in the allocation column, so after a run
        // that column holds outcomes rather than addresses.
        m_plan.grid().setCell(kPlanAllocation, row, outcome);
        if (rowDone) {
            rowDone(row, outcome);
        }
    }
    // The closing message is the same whatever each row's outcome was.
    return {text(kPackageSent) + "\n" + text(kSearchAgain), text(kNoticeCaption)};
}

}  // namespace nodequest
