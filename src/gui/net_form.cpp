/*
 * The single-device "Network Setup" dialog, built from one device record and the main window's
 * settings. The constructor places the controls, wires them, applies the language texts and fills
 * them from the SingleSetup's initial form. Address edits are checked when the focus leaves them:
 * eventFilter queues onAddressEditLeft, and a refused value pulls the focus back. Apply takes the
 * form and a copy of the main window's device table, runs SingleSetup::apply on a BackgroundJob,
 * and finishApply decides whether the copy goes back. m_busy blocks Apply, the address check and
 * closing until the exchange has ended.
 */
#include "gui/net_form.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui/edit_filters.h"
#include "gui/labeled_edit.h"
#include "gui/main_form.h"
#include "gui/widget_placement.h"
#include "gui/widget_texts.h"
#include "netconfig/setup_transport.h"

namespace nodequest::gui {

TNetForm::TNetForm(TMainForm& main, const tComUnitInfo& record)
    : OperationDialog(&main), m_main(main), m_setup(record, main.settings().rememberMe) {
    setObjectName("NetForm");
    setWindowTitle("Network Setup");
    setFixedSize(360, 356);
    WindowControls controls;
    createControls(controls);
    connectControls();
    applyLanguage(controls.components());
    // Filling comes last because fill also enables or disables the address edits, through
    // onNetworkTypeChosen, to match the initial network type.
    fill(m_setup.initialForm());
}

TNetForm::~TNetForm() = default;

void TNetForm::createControls(WindowControls& controls) {
    using K = ComponentKind;
    m_identityGroup =
        controls.place<QGroupBox>(this, "GroupBox2", K::GroupBox, {8, 8, 344, 124}, "Device Information");
    m_modelEdit = PlaceLabeledEdit(controls, m_identityGroup, "LabeledEditModel", "Model", {16, 44, 150, 22});
    m_projectEdit =
        PlaceLabeledEdit(controls, m_identityGroup, "LabeledEditProj", "Project", {180, 44, 150, 22});
    m_nameEdit = PlaceLabeledEdit(controls, m_identityGroup, "LabeledEditName", "Name", {16, 92, 150, 22});
    m_macEdit = PlaceLabeledEdit(controls, m_identityGroup, "LabeledEditMac", "MAC", {180, 92, 150, 22});
    m_networkGroup =
        controls.place<QGroupBox>(this, "GroupBox1", K::GroupBox, {8, 140, 344, 166}, "Network Property");
    m_dhcpRadio = controls.place<QRadioButton>(m_networkGroup, "RadioButtonDhcp", K::RadioButton,
                                               {16, 26, 100, 20}, "DHCP");
    m_staticRadio = controls.place<QRadioButton>(m_networkGroup, "RadioButtonStatic", K::RadioButton,
                                                 {124, 26, 110, 20}, "Static IP");
    m_davidRadio = controls.place<QRadioButton>(m_networkGroup, "RadioButtonDavid", K::RadioButton,
                                                {240, 26, 90, 20}, "DAVid");
    // Hidden from the start; fill only checks the DHCP and Static radios.
    m_davidRadio->hide();
    // The four address edits sit on their own panel inside the network group, so their coordinates
    // are relative to that panel.
    auto* addresses =
        controls.place<QWidget>(m_networkGroup, "NetworkPropertyPanel", K::Other, {0, 52, 344, 110});
    m_ipEdit = PlaceLabeledEdit(controls, addresses, "LabeledEditIP", "IP Address", {16, 24, 150, 22});
    m_gatewayEdit =
        PlaceLabeledEdit(controls, addresses, "LabeledEditGateway", "Gateway", {180, 24, 150, 22});
    m_netmaskEdit = PlaceLabeledEdit(controls, addresses, "LabeledEditNetmask", "Netmask", {16, 76, 150, 22});
    m_dnsEdit = PlaceLabeledEdit(controls, addresses, "LabeledEditDNS", "DNS", {180, 76, 150, 22});
    m_applyButton = controls.place<QPushButton>(this, "ButtonApply", K::Button, {164, 318, 92, 28}, "Apply");
    m_closeButton = controls.place<QPushButton>(this, "ButtonClose", K::Button, {262, 318, 92, 28}, "Close");
    m_devEdit = PlaceLabeledEdit(controls, this, "LabeledEditDev", "Dev", {16, 324, 60, 22});
    m_portEdit = PlaceLabeledEdit(controls, this, "LabeledEditPort", "Port", {84, 324, 60, 22});
    // Dev and Port only carry form.dev and form.port from fill through to currentForm; being
    // disabled and hidden, the operator can neither see nor change them.
    for (QLineEdit* hidden : {m_devEdit, m_portEdit}) {
        hidden->setEnabled(false);
        HideLabeledEdit(*hidden);
    }
}

void TNetForm::connectControls() {
    // Identity fields are read-only and greyed. The event filter moves the focus from any of them
    // straight to Close.
    for (QLineEdit* identity : {m_modelEdit, m_projectEdit, m_nameEdit, m_macEdit}) {
        identity->setReadOnly(true);
        QPalette palette = identity->palette();
        palette.setColor(QPalette::Text, Qt::gray);
        identity->setPalette(palette);
        identity->installEventFilter(this);
        FilterOnChange(identity, FilterIdentityText);
    }
    // Each address edit gets the event filter, so leaving it queues the check in
    // onAddressEditLeft.
    for (QLineEdit* address : {m_ipEdit, m_gatewayEdit, m_netmaskEdit, m_dnsEdit}) {
        address->installEventFilter(this);
        FilterOnChange(address, FilterAddressText);
    }
    for (QRadioButton* type : {m_dhcpRadio, m_staticRadio, m_davidRadio}) {
        connect(type, &QRadioButton::clicked, this, &TNetForm::onNetworkTypeChosen);
    }
    connect(m_applyButton, &QPushButton::clicked, this, &TNetForm::onApply);
    connect(m_closeButton, &QPushButton::clicked, this, &TNetForm::onClose);
}

// Texts come from the main window's language data under the "NetForm" window name and are applied
// to the components that createControls recorded.
void TNetForm::applyLanguage(const std::vector<WindowComponent>& components) {
    ApplyPropertyChanges(
        *this, WithEditLabels(ApplyLanguage(m_main.languages(), m_main.language(), "NetForm", components)));
}

void TNetForm::fill(const SetupForm& form) {
    // Pairing each edit with its source field lets one loop set all ten texts. The pointers point
    // into form and are used only within this call.
    const std::pair<QLineEdit*, const std::string*> texts[] = {{m_modelEdit, &form.model},
                                                               {m_projectEdit, &form.proj},
                                                               {m_nameEdit, &form.name},
                                                               {m_macEdit, &form.mac},
                                                               {m_ipEdit, &form.addresses.ip},
                                                               {m_netmaskEdit, &form.addresses.netmask},
                                                               {m_gatewayEdit, &form.addresses.gateway},
                                                               {m_dnsEdit, &form.addresses.dns},
                                                               {m_devEdit, &form.dev},
                                                               {m_portEdit, &form.port}};
    for (const auto& [edit, text] : texts) {
        edit->setText(ToQt(*text));
    }
    // Any other type, such as kDavid or kNone, leaves both radios unchecked. Unless the hidden
    // DAVid radio is checked, the address edits then end up disabled.
    m_dhcpRadio->setChecked(form.type == NetworkType::kDhcp);
    m_staticRadio->setChecked(form.type == NetworkType::kStatic);
    // Called directly because setChecked does not emit clicked, so the connected slot would not
    // run.
    onNetworkTypeChosen();
}

// Reads back every text as it is shown, including the hidden Dev and Port values.
SetupForm TNetForm::currentForm() const {
    SetupForm form;
    form.model = FromQt(m_modelEdit->text());
    form.proj = FromQt(m_projectEdit->text());
    form.name = FromQt(m_nameEdit->text());
    form.mac = FromQt(m_macEdit->text());
    form.dev = FromQt(m_devEdit->text());
    form.port = FromQt(m_portEdit->text());
    form.addresses = {FromQt(m_ipEdit->text()), FromQt(m_gatewayEdit->text()), FromQt(m_netmaskEdit->text()),
                      FromQt(m_dnsEdit->text())};
    // All three radios share the network group, so at most one is checked at a time. If none is
    // checked, the type is kNone.
    form.type = m_staticRadio->isChecked()  ? NetworkType::kStatic
                : m_dhcpRadio->isChecked()  ? NetworkType::kDhcp
                : m_davidRadio->isChecked() ? NetworkType::kDavid
                                            : NetworkType::kNone;
    return form;
}

// Any edit that is not the gateway, netmask or DNS edit maps to kIp.
AddressEdit TNetForm::addressEditOf(const QLineEdit* edit) const {
    if (edit == m_gatewayEdit) {
        return AddressEdit::kGateway;
    }
    if (edit == m_netmaskEdit) {
        return AddressEdit::kNetmask;
    }
    return edit == m_dnsEdit ? AddressEdit::kDns : AddressEdit::kIp;
}

void TNetForm::onNetworkTypeChosen() {
    // Static IP and DAVid let the operator type addresses. DHCP, or no choice at all, disables all
    // four address edits.
    const bool editable = m_staticRadio->isChecked() || m_davidRadio->isChecked();
    for (QLineEdit* address : {m_ipEdit, m_gatewayEdit, m_netmaskEdit, m_dnsEdit}) {
        address->setEnabled(editable);
    }
}

// The check is skipped while Apply runs, for an edit that is disabled (for example under DHCP),
// and once the window is hidden, which covers a queued call that arrives after the dialog has
// closed.
void TNetForm::onAddressEditLeft(QLineEdit* edit) {
    if (busy() || !edit->isEnabled() || !isVisible()) {
        return;
    }
    // Passes which edit was left, all four current addresses and that edit's label caption. An
    // empty result means the value is accepted.
    const auto refused =
        m_setup.addressExitMessage(addressEditOf(edit), currentForm().addresses,
                                   FromQt(EditLabelCaption(*edit)), LookupIn(m_main.texts()));
    if (!refused) {
        return;
    }
    m_main.dialogs().messageBoxes(this, BoxIcon::None, ToQt(refused->caption), ToQt(refused->text));
    // The edit the focus is taken from is not being left by the operator: checking it too would let two
    // refused edits pull the focus back and forth for ever.
    m_refocusing = true;
    edit->setFocus();
    m_refocusing = false;
}

// Entering a read-only identity field sends the focus on to Close, so the caret never rests in a
// field that cannot change.
void TNetForm::onIdentityEditEntered() {
    m_closeButton->setFocus();
}

// A second click while an exchange is running does nothing.
void TNetForm::onApply() {
    if (busy()) {
        return;
    }
    const SetupForm form = currentForm();
    // The worker changes a copy of the device table, not the main window's own table. The copy and
    // the result are shared by pointer between the worker call and the completion call.
    auto table = std::make_shared<DeviceTable>(m_main.deviceTable());
    auto result = std::make_shared<ApplyResult>();
    // Busy is set before the job starts, so the controls are disabled and Escape and close are
    // refused for the whole exchange.
    setBusy(true);
    // The first call does the exchange. The route, dialogs and texts are captured by value at the
    // time Apply is clicked. The second call hands the outcome to finishApply.
    m_job.start(
        this,
        [this, form, table, result, route = m_main.setupRoute(), dialogs = m_main.dialogs(),
         text = LookupIn(m_main.texts())] {
            // The transport and the prompts are built inside the worker call. Through
            // DialogSetupOperator, every prompt is shown on this window's thread while the worker
            // waits for the answer.
            UdpSetupTransport transport(route, m_main.log());
            DialogSetupOperator prompts(this, dialogs);
            *result = m_setup.apply(form, *table, transport, prompts, text, m_main.log());
        },
        [this, table, result] { finishApply(*result, std::move(*table)); });
}

// Replies may have changed the copy of the list the exchange worked on; the window takes the copy back
// only now, so its grid never reads a list that is being changed. A refused password leaves the dialog
// open with everything the operator typed.
void TNetForm::finishApply(const ApplyResult& result, DeviceTable table) {
    // Busy is cleared first, so the accept below is not refused.
    setBusy(false);
    // The copied table goes back to the main window only for a finished Apply or a refused
    // password. For any other result the copy is dropped and the grid is left as it was.
    if (result.kind == ApplyResult::kFinished || result.kind == ApplyResult::kCredentialsRefused) {
        m_main.deviceTable() = std::move(table);
        m_main.showGrid();
    }
    // A message is shown only when its text is non-empty; a caption alone is not enough.
    if (!result.message.text.empty()) {
        m_main.dialogs().messageBoxes(this, BoxIcon::None, ToQt(result.message.caption),
                                      ToQt(result.message.text));
    }
    // Emitted after any message has been shown and before the dialog closes.
    emit applyEnded();
    // Only a finished Apply closes the dialog. Every other result leaves it open for another try.
    if (result.kind == ApplyResult::kFinished) {
        accept();
    }
}

void TNetForm::setBusy(bool busy) {
    m_busy = busy;
    // The BusyCursor is held for the whole exchange and destroyed when busy ends.
    m_busyCursor = busy ? std::make_unique<BusyCursor>() : nullptr;
    // Disabling the two group boxes also disables every radio and edit inside them. Dev and Port
    // lie outside the groups but are disabled from the start.
    for (QWidget* control : {static_cast<QWidget*>(m_applyButton), static_cast<QWidget*>(m_closeButton),
                             static_cast<QWidget*>(m_networkGroup), static_cast<QWidget*>(m_identityGroup)}) {
        control->setEnabled(!busy);
    }
}

// close() goes through OperationDialog::closeEvent, which ignores it while busy.
void TNetForm::onClose() {
    close();
}

bool TNetForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && event->type() == QEvent::FocusIn && edit->isReadOnly()) {
        onIdentityEditEntered();
    }
    // Only editable fields are checked on focus-out; read-only ones are handled by the focus-in
    // branch above.
    if (edit != nullptr && event->type() == QEvent::FocusOut && !edit->isReadOnly()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the focus (a message box among them) is not leaving the edit.
        // The check runs once the focus has settled, so that it can put the focus back.
        if (!m_refocusing && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Queued so that the check runs only after the focus change has finished, and can then
            // set the focus back.
            QMetaObject::invokeMethod(
                this, [this, edit] { onAddressEditLeft(edit); }, Qt::QueuedConnection);
        }
    }
    // Events are never consumed here, so each edit still gets its own focus handling.
    return QDialog::eventFilter(watched, event);
}

}  // namespace nodequest::gui
