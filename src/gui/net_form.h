#pragma once

#include <memory>
#include <string>

#include "gui/background_job.h"
#include "gui/operation_dialog.h"
#include "netconfig/single_setup.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nodequest::gui {

class TMainForm;

// `TNetForm`, "Network Setup": one device's identity (read-only) and its network settings. Apply runs
// the exchange on a worker while the dialog shows that it is busy; the window cannot be closed until
// the exchange has ended.
class TNetForm : public OperationDialog {
    Q_OBJECT
  public:
    TNetForm(TMainForm& main, const tComUnitInfo& record);
    ~TNetForm() override;

    bool busy() const override { return m_busy; }

    // Event handlers, as the controls call them.
    void ClickToChangeNetworkType();
    void IpEditExit(QLineEdit* edit);
    void LabeledEditModelEnter();
    void BtnApplyClick();
    void ButtonCloseClick();

  signals:
    // An Apply ended (refused, cancelled, its password refused or finished) and its message, if any, was
    // shown.
    void applyEnded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    void connectControls();
    void fill(const SetupForm& form);
    SetupForm currentForm() const;
    AddressEdit addressEditOf(const QLineEdit* edit) const;
    void setBusy(bool busy);
    void finishApply(const ApplyResult& result, DeviceTable table);
    void applyLanguage();

    TMainForm& m_main;
    SingleSetup m_setup;
    BackgroundJob m_job;
    bool m_busy = false;
    bool m_refocusing = false;
    std::unique_ptr<BusyCursor> m_busyCursor;

    QLineEdit* LabeledEditModel;
    QLineEdit* LabeledEditProj;
    QLineEdit* LabeledEditName;
    QLineEdit* LabeledEditMac;
    QRadioButton* RadioButtonDhcp;
    QRadioButton* RadioButtonStatic;
    QRadioButton* RadioButtonDavid;
    QWidget* NetworkPropertyPanel;
    QLineEdit* LabeledEditIP;
    QLineEdit* LabeledEditGateway;
    QLineEdit* LabeledEditNetmask;
    QLineEdit* LabeledEditDNS;
    QPushButton* ButtonApply;
    QPushButton* ButtonClose;
    QLineEdit* LabeledEditDev;
    QLineEdit* LabeledEditPort;
};

}  // namespace nodequest::gui
