#include "gui/group_ip_setup_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui/edit_filters.h"
#include "gui/main_form.h"
#include "gui/plan_grid.h"
#include "gui/widget_anchors.h"
#include "gui/widget_placement.h"
#include "gui/widget_texts.h"
#include "netconfig/setup_transport.h"

namespace nodequest::gui {
namespace {

// The columns the operator sees; the ones after them carry what the packets need and stay hidden.
const std::vector<int> kColumnWidths = {34, 170, 173, 164, 186, 154, 109};
constexpr QSize kDesignSize(1180, 388);

constexpr int kStaticAllocationHeader = 46;
constexpr int kDhcpAllocationHeader = 47;

// Header texts of the visible columns; the allocation column's follows the mode.
const std::array<int, 7> kHeaderKeys = {43, 8, 50, kStaticAllocationHeader, 44, 12, 45};

bool IsDotKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Period ||
           (key.key() == Qt::Key_Comma && key.modifiers().testFlag(Qt::KeypadModifier));
}

BatchPlan PlanOf(const std::vector<tComUnitInfo>& selected, const std::vector<tComUnitInfo>& listed) {
    BatchPlan plan;
    plan.fill(selected, listed);
    return plan;
}

}  // namespace

TGroupIpSetupForm::TGroupIpSetupForm(TMainForm& main, const std::vector<tComUnitInfo>& selected)
    : OperationDialog(&main),
      m_main(main),
      m_batch(PlanOf(selected, main.deviceTable().devices)),
      m_anchors(kDesignSize) {
    setObjectName("GroupIpSetupForm");
    setWindowTitle("Batch Network Setup");
    resize(kDesignSize);
    setMinimumSize(kDesignSize);
    createControls();
    connectControls();
    applyLanguage();
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    for (std::size_t column = 0; column < kHeaderKeys.size(); ++column) {
        m_batch.plan().grid().setCell(static_cast<int>(column), 0, m_main.texts().item(kHeaderKeys[column]));
    }
    Edit5->clear();
    showPlan();
}

TGroupIpSetupForm::~TGroupIpSetupForm() = default;

void TGroupIpSetupForm::createControls() {
    auto* GroupBox1 = place<QGroupBox>(this, "GroupBox1", {8, 8, 1164, 372}, "Seleted Items");
    StringGrid1 = new PlanGrid(kColumnWidths, GroupBox1);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(10, 22, 1001, 262);
    Memo1 = place<QPlainTextEdit>(GroupBox1, "Memo1", {1020, 22, 134, 200});
    Memo1->setReadOnly(true);
    auto* Label1 =
        place<QLabel>(GroupBox1, "Label1", {1020, 226, 134, 58}, "IP address listed above is already taken.");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticRadio = place<QRadioButton>(GroupBox1, "StaticRadio", {10, 296, 170, 22}, "Static IP Allocate");
    StaticRadio->setChecked(true);
    StaticRadio->setToolTip("Avoid the addresses already taken, listed on the right.");
    DHCPRadio = place<QRadioButton>(GroupBox1, "DHCPRadio", {184, 296, 80, 22}, "DHCP");
    ComboBox2 = place<QComboBox>(GroupBox1, "ComboBox2", {270, 295, 130, 24});
    ComboBox2->addItems({"IP", "Gateway", "Netmask", "DNS"});
    const char* octetNames[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (int index = 0; index < 4; ++index) {
        const int left = 410 + index * 50;
        m_octets[index] = place<QLineEdit>(GroupBox1, octetNames[index], {left, 295, 40, 24});
        m_octets[index]->setMaxLength(3);
        if (index < 3) {
            place<QLabel>(GroupBox1, "", {left + 42, 295, 6, 24}, ".");
        }
    }
    Button1 = place<QPushButton>(GroupBox1, "Button1", {614, 294, 100, 26}, "Assign");
    OKBtn = place<QPushButton>(GroupBox1, "OKBtn", {954, 294, 96, 26}, "OK");
    OKBtn->setEnabled(false);
    CancelBtn = place<QPushButton>(GroupBox1, "CancelBtn", {1058, 294, 96, 26}, "Cancel");
    place<QLabel>(GroupBox1, "Label6", {10, 339, 180, 20}, "API Command: http://(ip)/");
    Edit5 = place<QLineEdit>(GroupBox1, "Edit5", {192, 336, 420, 24});
    Edit6 = place<QLineEdit>(GroupBox1, "Edit6", {620, 336, 60, 24});
    ComboBox1 = place<QComboBox>(GroupBox1, "ComboBox1", {688, 336, 130, 24});
    ComboBox1->addItems({"NoChange", "Increment", "Decrement"});
    Button2 = place<QPushButton>(GroupBox1, "Button2", {826, 335, 150, 26}, "Send API Cmd");
    anchorControls(GroupBox1);
}

// A larger dialog gives the grid the room: the list of taken addresses and OK/Cancel keep to the right,
// the setup and command rows to the bottom.
void TGroupIpSetupForm::anchorControls(QWidget* group) {
    m_anchors.add(group, kStretchWidth | kStretchHeight);
    for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        int anchors = kFollowBottom;
        if (control == StringGrid1) {
            anchors = kStretchWidth | kStretchHeight;
        } else if (control == Memo1) {
            anchors = kFollowRight | kStretchHeight;
        } else if (control == OKBtn || control == CancelBtn || control->objectName() == "Label1") {
            anchors = kFollowRight | kFollowBottom;
        }
        m_anchors.add(control, anchors);
    }
}

void TGroupIpSetupForm::resizeEvent(QResizeEvent* event) {
    OperationDialog::resizeEvent(event);
    m_anchors.apply(size());
}

void TGroupIpSetupForm::connectControls() {
    for (QLineEdit* digits : {m_octets[0], m_octets[1], m_octets[2], m_octets[3], Edit6}) {
        FilterOnChange(digits, FilterDigitsText);
        digits->installEventFilter(this);
    }
    connect(StringGrid1, &PlanGrid::headerClicked, this, &TGroupIpSetupForm::StringGrid1MouseUp);
    connect(StaticRadio, &QRadioButton::clicked, this, &TGroupIpSetupForm::StaticRadioClick);
    connect(DHCPRadio, &QRadioButton::clicked, this, &TGroupIpSetupForm::DHCPRadioClick);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TGroupIpSetupForm::ComboBox2Change);
    connect(Button1, &QPushButton::clicked, this, &TGroupIpSetupForm::Button1Click);
    connect(OKBtn, &QPushButton::clicked, this, &TGroupIpSetupForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TGroupIpSetupForm::CancelBtnClick);
    connect(Button2, &QPushButton::clicked, this, &TGroupIpSetupForm::Button2Click);
}

void TGroupIpSetupForm::applyLanguage() {
    using K = ComponentKind;
    const std::vector<WindowComponent> components = {{"GroupBox1", K::GroupBox},
                                                     {"StringGrid1", K::StringGrid},
                                                     {"Memo1", K::Other},
                                                     {"Label1", K::Label},
                                                     {"StaticRadio", K::RadioButton},
                                                     {"DHCPRadio", K::RadioButton},
                                                     {"ComboBox2", K::ComboBox},
                                                     {"Edit1", K::Other},
                                                     {"Edit2", K::Other},
                                                     {"Edit3", K::Other},
                                                     {"Edit4", K::Other},
                                                     {"Button1", K::Button},
                                                     {"OKBtn", K::Button},
                                                     {"CancelBtn", K::Button},
                                                     {"Label6", K::Label},
                                                     {"Edit5", K::Other},
                                                     {"Edit6", K::Other},
                                                     {"ComboBox1", K::ComboBox},
                                                     {"Button2", K::Button}};
    ApplyPropertyChanges(
        *this, ApplyLanguage(m_main.languages(), m_main.language(), "GroupIpSetupForm", components));
}

CatalogueLookup TGroupIpSetupForm::text() const {
    return LookupIn(m_main.texts());
}

const GridModel& TGroupIpSetupForm::shownPlan() const {
    return StringGrid1->planModel().cells();
}

void TGroupIpSetupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) {
        return;
    }
    m_shown = true;
    m_batch.plan().prepareForShow();
    QStringList taken;
    for (const std::string& address : m_batch.plan().takenList()) {
        taken << ToQt(address);
    }
    Memo1->setPlainText(taken.join('\n'));
    showPlan();
}

void TGroupIpSetupForm::showPlan() {
    StringGrid1->planModel().show(m_batch.plan().grid(), m_batch.plan().sortColumn());
}

void TGroupIpSetupForm::setAllocationHeader(int itemKey) {
    m_batch.plan().grid().setCell(kPlanAllocation, 0, m_main.texts().item(itemKey));
}

std::array<std::string, 4> TGroupIpSetupForm::octetEdits() const {
    std::array<std::string, 4> octets;
    for (std::size_t index = 0; index < octets.size(); ++index) {
        octets[index] = FromQt(m_octets[index]->text());
    }
    return octets;
}

void TGroupIpSetupForm::notice(const std::string& message) {
    m_main.dialogs().messageBoxes(this, BoxIcon::Information, ToQt(m_main.texts().item(item_key::kNotice)),
                                  ToQt(message));
}

void TGroupIpSetupForm::StringGrid1MouseUp(int column) {
    if (m_running) {
        return;
    }
    m_batch.plan().sortByHeader(column);
    showPlan();
}

void TGroupIpSetupForm::ComboBox2Change() {
    for (QLineEdit* octet : m_octets) {
        octet->clear();
    }
}

// The choice is taken by position: the language may name the entries differently from the catalogue.
void TGroupIpSetupForm::Button1Click() {
    OKBtn->setEnabled(true);
    const std::array<std::string, 4> octets = octetEdits();
    BatchPlan& plan = m_batch.plan();
    std::optional<std::string> refused;
    switch (ComboBox2->currentIndex()) {
        case 0:
            plan.assignIp(octets);
            break;
        case 1:
            refused = plan.assignGateway(octets, text());
            break;
        case 2:
            refused = plan.assignNetmask(octets, text());
            break;
        case 3:
            refused = plan.assignDns(octets, text());
            break;
        default:
            break;
    }
    showPlan();
    if (refused) {
        notice(*refused);
    }
}

void TGroupIpSetupForm::StaticRadioClick() {
    Button1->setEnabled(true);
    setAllocationHeader(kStaticAllocationHeader);
    m_batch.plan().clearAllocation();
    showPlan();
}

void TGroupIpSetupForm::DHCPRadioClick() {
    setAllocationHeader(kDhcpAllocationHeader);
    Button1->setEnabled(false);
    m_batch.plan().clearAllocation();
    showPlan();
    startRun(
        [](BatchSetup& batch, DeviceTable& devices, SetupTransport& transport, SetupOperator& prompts,
           const CatalogueLookup& text, Log& log, const BatchSetup::RowDone& rowDone) {
            const auto closing = batch.runDhcp(devices, transport, prompts, text, log, rowDone);
            return RunEnd{closing.has_value(), false, closing.value_or(OperatorMessage{})};
        },
        [this](const RunEnd& end) {
            if (end.ran) {
                StaticRadio->setEnabled(false);
                CancelBtn->setEnabled(false);
            }
        });
}

void TGroupIpSetupForm::OKBtnClick() {
    const bool dhcp = DHCPRadio->isChecked();
    startRun(
        [dhcp](BatchSetup& batch, DeviceTable& devices, SetupTransport& transport, SetupOperator& prompts,
               const CatalogueLookup& text, Log& log, const BatchSetup::RowDone& rowDone) {
            const BatchSetup::OkResult result =
                batch.ok(dhcp, devices, transport, prompts, text, log, rowDone);
            return RunEnd{result.ran, result.closeDialog, result.message};
        },
        [this](const RunEnd& end) {
            if (end.closeDialog) {
                accept();
            } else if (end.ran) {
                DHCPRadio->setEnabled(false);
                CancelBtn->setEnabled(false);
            }
        });
}

// The run works on the plan and on a copy of the device list; the grid shows a copy of the plan that
// takes each row's outcome as it arrives. The window takes the list back when the run has ended.
void TGroupIpSetupForm::startRun(Run run, std::function<void(const RunEnd&)> after) {
    auto devices = std::make_shared<DeviceTable>(m_main.deviceTable());
    auto end = std::make_shared<RunEnd>();
    const BatchSetup::RowDone rowDone = [this](int row, const std::string& outcome) {
        QMetaObject::invokeMethod(
            this, [this, row, outcome] { StringGrid1->planModel().setCell(kPlanAllocation, row, outcome); },
            Qt::QueuedConnection);
    };
    setRunning(true);
    m_job.start(
        this,
        [this, run = std::move(run), devices, end, rowDone, route = m_main.setupRoute(),
         dialogs = m_main.dialogs(), lookup = text()] {
            UdpSetupTransport transport(route, m_main.log());
            DialogSetupOperator prompts(this, dialogs);
            *end = run(m_batch, *devices, transport, prompts, lookup, m_main.log(), rowDone);
        },
        [this, devices, end, after = std::move(after)] {
            setRunning(false);
            if (end->ran) {
                m_main.deviceTable() = std::move(*devices);
                m_main.showGrid();
            }
            showPlan();
            if (!end->message.text.empty()) {
                m_main.dialogs().messageBoxes(this, BoxIcon::Information, ToQt(end->message.caption),
                                              ToQt(end->message.text));
            }
            OKBtn->setEnabled(true);
            after(*end);
            emit runEnded();
        });
}

void TGroupIpSetupForm::setRunning(bool running) {
    m_running = running;
    m_busyCursor = running ? std::make_unique<BusyCursor>() : nullptr;
    findChild<QGroupBox*>("GroupBox1")->setEnabled(!running);
}

void TGroupIpSetupForm::CancelBtnClick() {
    close();
}

// The dot key moves on to the next edit, as Tab does, so an address can be typed in one go.
bool TGroupIpSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsDotKey(*static_cast<QKeyEvent*>(event))) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nodequest::gui
