#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deviceops/orva_thread.h"
#include "gui/background_job.h"
#include "gui/operation_dialog.h"
#include "gui/widget_anchors.h"
#include "netconfig/address_plan.h"
#include "netconfig/batch_setup.h"
#include "ui/language_apply.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace nodequest::gui {

class PlanGrid;
class TMainForm;
class WindowControls;

// `TGroupIpSetupForm`, "Batch Network Setup": the plan of the selected devices, Assign, the DHCP and
// static runs and Send API Cmd. Runs go on a worker while the dialog takes no input and shows each
// row's outcome as it comes; the window cannot be closed while a run or an API command is going on.
class TGroupIpSetupForm : public OperationDialog {
    Q_OBJECT
  public:
    TGroupIpSetupForm(TMainForm& main, const std::vector<tComUnitInfo>& selected);
    ~TGroupIpSetupForm() override;

    bool busy() const override { return m_running || m_api != nullptr; }
    // The cells the grid shows.
    const GridModel& shownPlan() const;

    // Event handlers, as the controls call them.
    void onPlanHeaderClicked(int column);
    void onStaticChosen();
    void onDhcpChosen();
    void onAssign();
    void onOk();
    void onCancel();
    void onSendApiCommand();
    void onAssignFieldChanged();
    void onLoadPlan();
    // Reads an address plan file into the grid; false, with a notice, when the file is bad.
    bool loadPlan(const std::string& path);

  signals:
    // A DHCP or static run, or an OK that did not run, has ended and its message was shown.
    void runEnded();
    // Every device of the API command has answered.
    void apiEnded();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct RunEnd {
        bool ran = false;
        bool closeDialog = false;
        OperatorMessage message;
    };
    using Run = std::function<RunEnd(BatchSetup& batch, DeviceTable& devices, SetupTransport& transport,
                                     SetupOperator& prompts, const CatalogueLookup& text, Log& log,
                                     const BatchSetup::RowDone& rowDone)>;

    void verifyPlan(const std::vector<tComUnitInfo>& found);
    void createControls(WindowControls& controls);
    void anchorControls();
    void connectControls();
    void applyLanguage(const std::vector<WindowComponent>& components);
    void startRun(Run run, std::function<void(const RunEnd&)> after);
    void setRunning(bool running);
    void showPlan();
    void setAllocationHeader(int itemKey);
    std::array<std::string, 4> octetEdits() const;
    void notice(const std::string& text);
    void setApiRunning(bool running);
    void apiResult(const DeviceResult& result);
    void apiFinished(const std::string& commandTemplate);
    CatalogueLookup text() const;

    TMainForm& m_main;
    BatchSetup m_batch;
    WidgetAnchors m_anchors;
    BackgroundJob m_job;
    bool m_running = false;
    bool m_shown = false;
    std::unique_ptr<BusyCursor> m_busyCursor;
    std::unique_ptr<COrvaThread> m_api;
    AddressPlan m_addressPlan;                 // the plan file loaded, verified by a search after the run
    std::array<bool, 2> m_enabledBeforeApi{};  // of the DHCP choice and Assign

    QWidget* m_selectedGroup;
    PlanGrid* m_planGrid;
    QPlainTextEdit* m_takenList;
    QLabel* m_takenNote;  // beside the taken addresses
    QRadioButton* m_staticRadio;
    QRadioButton* m_dhcpRadio;
    QComboBox* m_assignFieldBox;
    std::array<QLineEdit*, 4> m_octets{};  // Edit1..Edit4
    QPushButton* m_assignButton;
    QPushButton* m_loadPlanButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QLineEdit* m_apiCommandEdit;
    QLineEdit* m_apiNumberEdit;
    QComboBox* m_apiNumberingBox;
    QPushButton* m_sendApiButton;
};

}  // namespace nodequest::gui
