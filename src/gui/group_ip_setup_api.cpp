// Send API Cmd of the batch dialog: one CGI command to every device of the plan, each device's result into
// its row as it comes.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "deviceops/api_command.h"
#include "gui/group_ip_setup_form.h"
#include "gui/main_form.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {

void TGroupIpSetupForm::onSendApiCommand() {
    m_sendApiButton->setEnabled(false);
    m_okButton->setEnabled(false);
    const std::string commandTemplate = FromQt(m_apiCommandEdit->text());
    const auto numbering = static_cast<ApiNumbering>(std::max(0, m_apiNumberingBox->currentIndex()));
    const std::string refused = CheckApiTemplate(commandTemplate, FromQt(m_apiNumberEdit->text()), numbering,
                                                 m_batch.plan().rowCount(), text());
    if (!refused.empty()) {
        notice(refused);
        m_sendApiButton->setText(ToQt(m_main.texts().item(item_key::kSendApiCmd)));
        m_sendApiButton->setEnabled(true);
        return;
    }
    const SignInAnswer answer = m_main.dialogs().signIn(this, m_batch.signInRequest(text()));
    m_batch.keepSignIn(answer);
    if (!answer.ok) {
        m_sendApiButton->setText(ToQt(m_main.texts().item(item_key::kSendApiCmd)));
        m_sendApiButton->setEnabled(true);
        return;
    }
    m_sendApiButton->setText(ToQt(m_main.texts().item(item_key::kSendingCmd)));
    const long start = std::strtol(FromQt(m_apiNumberEdit->text()).c_str(), nullptr, 10);
    const GridModel& plan = m_batch.plan().grid();
    std::vector<DeviceJob> jobs;
    for (int row = 1; row <= m_batch.plan().rowCount(); ++row) {
        jobs.push_back({row,
                        plan.cell(kPlanFoundIp, row),
                        plan.cell(kPlanPort, row),
                        plan.cell(kPlanMac, row),
                        kWorkerApi,
                        ApiCommandForRow(commandTemplate, start, numbering, row),
                        {}});
    }
    OperationSettings settings;
    settings.credentials = {answer.id, answer.password};
    setApiRunning(true);
    m_api = std::make_unique<COrvaThread>(
        std::move(jobs), std::move(settings), m_main.log(),
        [this](const DeviceResult& result) {
            QMetaObject::invokeMethod(
                this, [this, result] { apiResult(result); }, Qt::QueuedConnection);
        },
        [this, commandTemplate] {
            QMetaObject::invokeMethod(
                this, [this, commandTemplate] { apiFinished(commandTemplate); }, Qt::QueuedConnection);
        });
}

// A setup run must not start while results are still coming in, so the controls that start one or
// enable OK wait for the API command.
void TGroupIpSetupForm::setApiRunning(bool running) {
    if (running) {
        m_enabledBeforeApi = {m_dhcpRadio->isEnabled(), m_assignButton->isEnabled()};
        m_dhcpRadio->setEnabled(false);
        m_assignButton->setEnabled(false);
        return;
    }
    m_dhcpRadio->setEnabled(m_enabledBeforeApi[0]);
    m_assignButton->setEnabled(m_enabledBeforeApi[1]);
}

// Results find their row by the device's address and MAC, so a sort in the meantime does not misplace them.
void TGroupIpSetupForm::apiResult(const DeviceResult& result) {
    GridModel& plan = m_batch.plan().grid();
    for (int row = 1; row <= m_batch.plan().rowCount(); ++row) {
        if (plan.cell(kPlanFoundIp, row) == result.ip && plan.cell(kPlanMac, row) == result.mac) {
            plan.setCell(kPlanAllocation, row, result.texts.empty() ? std::string() : result.texts.front());
        }
    }
    showPlan();
}

void TGroupIpSetupForm::apiFinished(const std::string& commandTemplate) {
    m_api.reset();
    setApiRunning(false);
    if (ApiCommandResetsDevices(commandTemplate)) {
        notice(m_main.texts().message(message_key::kFactoryDefaultWait));
    }
    m_sendApiButton->setText(ToQt(m_main.texts().item(item_key::kSendApiCmd)));
    m_sendApiButton->setEnabled(true);
    emit apiEnded();
}

}  // namespace nodequest::gui
