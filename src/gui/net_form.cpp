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
    createControls();
    connectControls();
    applyLanguage();
    fill(m_setup.initialForm());
}

TNetForm::~TNetForm() = default;

void TNetForm::createControls() {
    auto* GroupBox2 = place<QGroupBox>(this, "GroupBox2", {8, 8, 344, 124}, "Device Information");
    LabeledEditModel = PlaceLabeledEdit(GroupBox2, "LabeledEditModel", "Model", {16, 44, 150, 22});
    LabeledEditProj = PlaceLabeledEdit(GroupBox2, "LabeledEditProj", "Project", {180, 44, 150, 22});
    LabeledEditName = PlaceLabeledEdit(GroupBox2, "LabeledEditName", "Name", {16, 92, 150, 22});
    LabeledEditMac = PlaceLabeledEdit(GroupBox2, "LabeledEditMac", "MAC", {180, 92, 150, 22});
    auto* GroupBox1 = place<QGroupBox>(this, "GroupBox1", {8, 140, 344, 166}, "Network Property");
    RadioButtonDhcp = place<QRadioButton>(GroupBox1, "RadioButtonDhcp", {16, 26, 100, 20}, "DHCP");
    RadioButtonStatic = place<QRadioButton>(GroupBox1, "RadioButtonStatic", {124, 26, 110, 20}, "Static IP");
    RadioButtonDavid = place<QRadioButton>(GroupBox1, "RadioButtonDavid", {240, 26, 90, 20}, "DAVid");
    RadioButtonDavid->hide();
    NetworkPropertyPanel = place<QWidget>(GroupBox1, "NetworkPropertyPanel", {0, 52, 344, 110});
    LabeledEditIP = PlaceLabeledEdit(NetworkPropertyPanel, "LabeledEditIP", "IP Address", {16, 24, 150, 22});
    LabeledEditGateway =
        PlaceLabeledEdit(NetworkPropertyPanel, "LabeledEditGateway", "Gateway", {180, 24, 150, 22});
    LabeledEditNetmask =
        PlaceLabeledEdit(NetworkPropertyPanel, "LabeledEditNetmask", "Netmask", {16, 76, 150, 22});
    LabeledEditDNS = PlaceLabeledEdit(NetworkPropertyPanel, "LabeledEditDNS", "DNS", {180, 76, 150, 22});
    ButtonApply = place<QPushButton>(this, "ButtonApply", {164, 318, 92, 28}, "Apply");
    ButtonClose = place<QPushButton>(this, "ButtonClose", {262, 318, 92, 28}, "Close");
    LabeledEditDev = PlaceLabeledEdit(this, "LabeledEditDev", "Dev", {16, 324, 60, 22});
    LabeledEditPort = PlaceLabeledEdit(this, "LabeledEditPort", "Port", {84, 324, 60, 22});
    for (QLineEdit* hidden : {LabeledEditDev, LabeledEditPort}) {
        hidden->setEnabled(false);
        HideLabeledEdit(*hidden);
    }
}

void TNetForm::connectControls() {
    for (QLineEdit* identity : {LabeledEditModel, LabeledEditProj, LabeledEditName, LabeledEditMac}) {
        identity->setReadOnly(true);
        QPalette palette = identity->palette();
        palette.setColor(QPalette::Text, Qt::gray);
        identity->setPalette(palette);
        identity->installEventFilter(this);
        FilterOnChange(identity, FilterIdentityText);
    }
    for (QLineEdit* address : {LabeledEditIP, LabeledEditGateway, LabeledEditNetmask, LabeledEditDNS}) {
        address->installEventFilter(this);
        FilterOnChange(address, FilterAddressText);
    }
    for (QRadioButton* type : {RadioButtonDhcp, RadioButtonStatic, RadioButtonDavid}) {
        connect(type, &QRadioButton::clicked, this, &TNetForm::ClickToChangeNetworkType);
    }
    connect(ButtonApply, &QPushButton::clicked, this, &TNetForm::BtnApplyClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TNetForm::ButtonCloseClick);
}

void TNetForm::applyLanguage() {
    using K = ComponentKind;
    const std::vector<WindowComponent> components = {{"GroupBox2", K::GroupBox},
                                                     {"LabeledEditModel", K::LabeledEdit},
                                                     {"LabeledEditProj", K::LabeledEdit},
                                                     {"LabeledEditName", K::LabeledEdit},
                                                     {"LabeledEditMac", K::LabeledEdit},
                                                     {"GroupBox1", K::GroupBox},
                                                     {"RadioButtonDhcp", K::RadioButton},
                                                     {"RadioButtonStatic", K::RadioButton},
                                                     {"RadioButtonDavid", K::RadioButton},
                                                     {"NetworkPropertyPanel", K::Other},
                                                     {"LabeledEditIP", K::LabeledEdit},
                                                     {"LabeledEditGateway", K::LabeledEdit},
                                                     {"LabeledEditNetmask", K::LabeledEdit},
                                                     {"LabeledEditDNS", K::LabeledEdit},
                                                     {"ButtonApply", K::Button},
                                                     {"ButtonClose", K::Button},
                                                     {"LabeledEditDev", K::LabeledEdit},
                                                     {"LabeledEditPort", K::LabeledEdit}};
    ApplyPropertyChanges(
        *this, WithEditLabels(ApplyLanguage(m_main.languages(), m_main.language(), "NetForm", components)));
}

void TNetForm::fill(const SetupForm& form) {
    const std::pair<QLineEdit*, const std::string*> texts[] = {{LabeledEditModel, &form.model},
                                                               {LabeledEditProj, &form.proj},
                                                               {LabeledEditName, &form.name},
                                                               {LabeledEditMac, &form.mac},
                                                               {LabeledEditIP, &form.addresses.ip},
                                                               {LabeledEditNetmask, &form.addresses.netmask},
                                                               {LabeledEditGateway, &form.addresses.gateway},
                                                               {LabeledEditDNS, &form.addresses.dns},
                                                               {LabeledEditDev, &form.dev},
                                                               {LabeledEditPort, &form.port}};
    for (const auto& [edit, text] : texts) {
        edit->setText(ToQt(*text));
    }
    RadioButtonDhcp->setChecked(form.type == NetworkType::kDhcp);
    RadioButtonStatic->setChecked(form.type == NetworkType::kStatic);
    ClickToChangeNetworkType();
}

SetupForm TNetForm::currentForm() const {
    SetupForm form;
    form.model = FromQt(LabeledEditModel->text());
    form.proj = FromQt(LabeledEditProj->text());
    form.name = FromQt(LabeledEditName->text());
    form.mac = FromQt(LabeledEditMac->text());
    form.dev = FromQt(LabeledEditDev->text());
    form.port = FromQt(LabeledEditPort->text());
    form.addresses = {FromQt(LabeledEditIP->text()), FromQt(LabeledEditGateway->text()),
                      FromQt(LabeledEditNetmask->text()), FromQt(LabeledEditDNS->text())};
    form.type = RadioButtonStatic->isChecked()  ? NetworkType::kStatic
                : RadioButtonDhcp->isChecked()  ? NetworkType::kDhcp
                : RadioButtonDavid->isChecked() ? NetworkType::kDavid
                                                : NetworkType::kNone;
    return form;
}

AddressEdit TNetForm::addressEditOf(const QLineEdit* edit) const {
    if (edit == LabeledEditGateway) {
        return AddressEdit::kGateway;
    }
    if (edit == LabeledEditNetmask) {
        return AddressEdit::kNetmask;
    }
    return edit == LabeledEditDNS ? AddressEdit::kDns : AddressEdit::kIp;
}

void TNetForm::ClickToChangeNetworkType() {
    const bool editable = RadioButtonStatic->isChecked() || RadioButtonDavid->isChecked();
    for (QLineEdit* address : {LabeledEditIP, LabeledEditGateway, LabeledEditNetmask, LabeledEditDNS}) {
        address->setEnabled(editable);
    }
}

void TNetForm::IpEditExit(QLineEdit* edit) {
    if (busy() || !edit->isEnabled() || !isVisible()) {
        return;
    }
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

void TNetForm::LabeledEditModelEnter() {
    ButtonClose->setFocus();
}

void TNetForm::BtnApplyClick() {
    if (busy()) {
        return;
    }
    const SetupForm form = currentForm();
    auto table = std::make_shared<DeviceTable>(m_main.deviceTable());
    auto result = std::make_shared<ApplyResult>();
    setBusy(true);
    m_job.start(
        this,
        [this, form, table, result, route = m_main.setupRoute(), dialogs = m_main.dialogs(),
         text = LookupIn(m_main.texts())] {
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
    setBusy(false);
    if (result.kind == ApplyResult::kFinished || result.kind == ApplyResult::kCredentialsRefused) {
        m_main.deviceTable() = std::move(table);
        m_main.showGrid();
    }
    if (!result.message.text.empty()) {
        m_main.dialogs().messageBoxes(this, BoxIcon::None, ToQt(result.message.caption),
                                      ToQt(result.message.text));
    }
    emit applyEnded();
    if (result.kind == ApplyResult::kFinished) {
        accept();
    }
}

void TNetForm::setBusy(bool busy) {
    m_busy = busy;
    m_busyCursor = busy ? std::make_unique<BusyCursor>() : nullptr;
    for (QWidget* control : {static_cast<QWidget*>(ButtonApply), static_cast<QWidget*>(ButtonClose),
                             findChild<QWidget*>("GroupBox1"), findChild<QWidget*>("GroupBox2")}) {
        control->setEnabled(!busy);
    }
}

void TNetForm::ButtonCloseClick() {
    close();
}

bool TNetForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && event->type() == QEvent::FocusIn && edit->isReadOnly()) {
        LabeledEditModelEnter();
    }
    if (edit != nullptr && event->type() == QEvent::FocusOut && !edit->isReadOnly()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the focus (a message box among them) is not leaving the edit.
        // The check runs once the focus has settled, so that it can put the focus back.
        if (!m_refocusing && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QMetaObject::invokeMethod(
                this, [this, edit] { IpEditExit(edit); }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nodequest::gui
