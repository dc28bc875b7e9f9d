#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/background_job.h"
#include "gui/operation_dialog.h"
#include "netconfig/single_setup.h"
#include "ui/language_apply.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nodequest::gui {

class TMainForm;
class WindowControls;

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
    void onNetworkTypeChosen();
    void onAddressEditLeft(QLineEdit* edit);
    void onIdentityEditEntered();
    void onApply();
    void onClose();

  signals:
    // An Apply ended (refused, cancelled, its password refused or finished) and its message, if any, was
    // shown.
    void applyEnded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls(WindowControls& controls);
    void connectControls();
    void fill(const SetupForm& form);
    SetupForm currentForm() const;
    AddressEdit addressEditOf(const QLineEdit* edit) const;
    void setBusy(bool busy);
    void finishApply(const ApplyResult& result, DeviceTable table);
    void applyLanguage(const std::vector<WindowComponent>& components);

    TMainForm& m_main;
    SingleSetup m_setup;
    BackgroundJob m_job;
    bool m_busy = false;
    bool m_refocusing = false;
    std::unique_ptr<BusyCursor> m_busyCursor;

    QLineEdit* m_modelEdit;
    QLineEdit* m_projectEdit;
    QLineEdit* m_nameEdit;
    QLineEdit* m_macEdit;
    QWidget* m_identityGroup;
    QWidget* m_networkGroup;
    QRadioButton* m_dhcpRadio;
    QRadioButton* m_staticRadio;
    QRadioButton* m_davidRadio;
    QLineEdit* m_ipEdit;
    QLineEdit* m_gatewayEdit;
    QLineEdit* m_netmaskEdit;
    QLineEdit* m_dnsEdit;
    QPushButton* m_applyButton;
    QPushButton* m_closeButton;
    QLineEdit* m_devEdit;
    QLineEdit* m_portEdit;
};

}  // namespace nodequest::gui
