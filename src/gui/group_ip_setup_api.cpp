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
namespace {

constexpr int kSendApiCmd = 48;
constexpr int kSendingCmd = 49;
constexpr int kFactoryDefaultWait = 22;

}  // namespace

void TGroupIpSetupForm::Button2Click() {
    Button2->setEnabled(false);
    OKBtn->setEnabled(false);
    const std::string commandTemplate = FromQt(Edit5->text());
    const auto numbering = static_cast<ApiNumbering>(std::max(0, ComboBox1->currentIndex()));
    const std::string refused = CheckApiTemplate(commandTemplate, FromQt(Edit6->text()), numbering,
                                                 m_batch.plan().rowCount(), text());
    if (!refused.empty()) {
        notice(refused);
        Button2->setText(ToQt(m_main.texts().item(kSendApiCmd)));
        Button2->setEnabled(true);
        return;
    }
    const SignInAnswer answer = m_main.dialogs().signIn(this, m_batch.signInRequest(text()));
    m_batch.keepSignIn(answer);
    if (!answer.ok) {
        Button2->setText(ToQt(m_main.texts().item(kSendApiCmd)));
        Button2->setEnabled(true);
        return;
    }
    Button2->setText(ToQt(m_main.texts().item(kSendingCmd)));
    const long start = std::strtol(FromQt(Edit6->text()).c_str(), nullptr, 10);
    const GridModel& plan = m_batch.plan().grid();
    std::vector<DeviceJob> jobs;
    for (int row = 1; row <= m_batch.plan().rowCount(); ++row) {
        jobs.push_back({row, plan.cell(kPlanFoundIp, row), plan.cell(kPlanPort, row),
                        plan.cell(kPlanMac, row), kWorkerApi,
                        ApiCommandForRow(commandTemplate, start, numbering, row)});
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
        m_enabledBeforeApi = {DHCPRadio->isEnabled(), Button1->isEnabled()};
        DHCPRadio->setEnabled(false);
        Button1->setEnabled(false);
        return;
    }
    DHCPRadio->setEnabled(m_enabledBeforeApi[0]);
    Button1->setEnabled(m_enabledBeforeApi[1]);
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
        notice(m_main.texts().message(kFactoryDefaultWait));
    }
    Button2->setText(ToQt(m_main.texts().item(kSendApiCmd)));
    Button2->setEnabled(true);
    emit apiEnded();
}

}  // namespace nodequest::gui
