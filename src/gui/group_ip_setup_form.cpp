/*
 * Builds and drives the batch network setup dialog for the selected devices: a grid of planned
 * rows, four octet edits with Assign, a CSV plan loader, the DHCP and static runs, and the API
 * command row. The constructor fills the plan from the selection and the main window's device
 * list, creates, anchors and connects the controls, applies the language and writes the header
 * texts into row 0 of the plan. Each run goes through startRun, which hands BatchSetup to a worker
 * along with a copy of the main device table, posts each row's outcome back to the GUI thread and,
 * when the run ran, hands the copy back to the main window. setRunning disables the whole group
 * box for the length of a run, so nothing else can start meanwhile. The first showEvent prepares
 * the plan and lists the addresses already taken; later shows do nothing.
 */
#include "gui/group_ip_setup_form.h"

#include <QComboBox>
#include <QFileDialog>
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
#include "netconfig/plan_check.h"
#include "netconfig/plan_fill.h"
#include "netconfig/setup_transport.h"
#include "platform/regular_file.h"

namespace nodequest::gui {
namespace {

// The columns the operator sees; the ones after them carry what the packets need and stay hidden.
const std::vector<int> kColumnWidths = {34, 170, 173, 164, 186, 154, 109};
// The starting size, the minimum size and the reference size the anchors measure every later
// resize against.
constexpr QSize kDesignSize(1180, 388);

// Header texts of the visible columns; the allocation column's follows the mode.
const std::array<int, 7> kHeaderKeys = {
    item_key::kNumber,  item_key::kModel,   item_key::kIp, item_key::kStaticAllocation,
    item_key::kGateway, item_key::kNetmask, item_key::kDns};

// A keypad comma counts as a dot too, so a number pad whose decimal key sends a comma still moves
// on to the next octet.
bool isDotKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Period ||
           (key.key() == Qt::Key_Comma && key.modifiers().testFlag(Qt::KeypadModifier));
}

// Lets m_batch be built in the constructor's initialiser list from an already filled plan.
BatchPlan planOf(const std::vector<tComUnitInfo>& selected, const std::vector<tComUnitInfo>& listed) {
    BatchPlan plan;
    plan.fill(selected, listed);
    return plan;
}

}  // namespace

// The order matters: the controls must exist before they are connected and before the language
// step walks their components.
TGroupIpSetupForm::TGroupIpSetupForm(TMainForm& main, const std::vector<tComUnitInfo>& selected)
    : OperationDialog(&main),
      m_main(main),
      m_batch(planOf(selected, main.deviceTable().devices)),
      m_anchors(kDesignSize) {
    setObjectName("GroupIpSetupForm");
    setWindowTitle("Batch Network Setup");
    resize(kDesignSize);
    setMinimumSize(kDesignSize);
    WindowControls controls;
    createControls(controls);
    connectControls();
    applyLanguage(controls.components());
    // Both combo boxes are reset to their first entry after the language step, so the dialog
    // always opens on IP with no numbering.
    m_apiNumberingBox->setCurrentIndex(0);
    m_assignFieldBox->setCurrentIndex(0);
    // Row 0 of the plan grid holds the header texts; column 3 starts with the static allocation
    // header, matching the static choice checked by default.
    for (std::size_t column = 0; column < kHeaderKeys.size(); ++column) {
        m_batch.plan().grid().setCell(static_cast<int>(column), 0, m_main.texts().item(kHeaderKeys[column]));
    }
    // Cleared after the language step, so the command edit starts empty whatever that step put
    // into it.
    m_apiCommandEdit->clear();
    showPlan();
}

TGroupIpSetupForm::~TGroupIpSetupForm() = default;

void TGroupIpSetupForm::createControls(WindowControls& controls) {
    using K = ComponentKind;
    // Every control is a child of this group box, which lets setRunning disable all of them at
    // once.
    m_selectedGroup =
        controls.place<QGroupBox>(this, "GroupBox1", K::GroupBox, {8, 8, 1164, 372}, "Seleted Items");
    // Registered through add rather than place, so its geometry has to be set separately on the
    // next line.
    m_planGrid = controls.add(new PlanGrid(kColumnWidths, m_selectedGroup), "StringGrid1", K::StringGrid);
    m_planGrid->setGeometry(10, 22, 1001, 262);
    m_takenList = controls.place<QPlainTextEdit>(m_selectedGroup, "Memo1", K::Other, {1020, 22, 134, 200});
    m_takenList->setReadOnly(true);
    m_takenNote = controls.place<QLabel>(m_selectedGroup, "Label1", K::Label, {1020, 226, 134, 58},
                                         "IP address listed above is already taken.");
    m_takenNote->setWordWrap(true);
    m_takenNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_staticRadio = controls.place<QRadioButton>(m_selectedGroup, "StaticRadio", K::RadioButton,
                                                 {10, 296, 170, 22}, "Static IP Allocate");
    m_staticRadio->setChecked(true);
    m_staticRadio->setToolTip("Avoid the addresses already taken, listed on the right.");
    m_dhcpRadio = controls.place<QRadioButton>(m_selectedGroup, "DHCPRadio", K::RadioButton,
                                               {184, 296, 80, 22}, "DHCP");
    m_assignFieldBox =
        controls.place<QComboBox>(m_selectedGroup, "ComboBox2", K::ComboBox, {270, 295, 130, 24});
    m_assignFieldBox->addItems({"IP", "Gateway", "Netmask", "DNS"});
    const char* octetNames[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    // The four octet edits sit 50 px apart and are 40 px wide, and a 6 px dot label fills each
    // gap; for index 1 the edit starts at 460 and its dot at 502.
    for (int index = 0; index < 4; ++index) {
        const int left = 410 + index * 50;
        m_octets[index] =
            controls.place<QLineEdit>(m_selectedGroup, octetNames[index], K::Other, {left, 295, 40, 24});
        m_octets[index]->setMaxLength(3);
        if (index < 3) {
            // The dot labels are placed without registering them, so the language step never sees
            // them.
            PlaceWidget<QLabel>(m_selectedGroup, "", {left + 42, 295, 6, 24}, ".");
        }
    }
    m_assignButton =
        controls.place<QPushButton>(m_selectedGroup, "Button1", K::Button, {614, 294, 100, 26}, "Assign");
    m_loadPlanButton = controls.place<QPushButton>(m_selectedGroup, "LoadPlanBtn", K::Button,
                                                   {722, 294, 110, 26}, "Load plan...");
    m_loadPlanButton->setToolTip("Fill the plan from a CSV file: MAC, IP, Netmask, Gateway, DNS");
    m_okButton = controls.place<QPushButton>(m_selectedGroup, "OKBtn", K::Button, {954, 294, 96, 26}, "OK");
    // OK stays off until Assign, a loaded plan or the end of a run enables it.
    m_okButton->setEnabled(false);
    m_cancelButton =
        controls.place<QPushButton>(m_selectedGroup, "CancelBtn", K::Button, {1058, 294, 96, 26}, "Cancel");
    controls.place<QLabel>(m_selectedGroup, "Label6", K::Label, {10, 339, 180, 20},
                           "API Command: http://(ip)/");
    m_apiCommandEdit = controls.place<QLineEdit>(m_selectedGroup, "Edit5", K::Other, {192, 336, 420, 24});
    m_apiNumberEdit = controls.place<QLineEdit>(m_selectedGroup, "Edit6", K::Other, {620, 336, 60, 24});
    m_apiNumberingBox =
        controls.place<QComboBox>(m_selectedGroup, "ComboBox1", K::ComboBox, {688, 336, 130, 24});
    m_apiNumberingBox->addItems({"NoChange", "Increment", "Decrement"});
    m_sendApiButton = controls.place<QPushButton>(m_selectedGroup, "Button2", K::Button, {826, 335, 190, 26},
                                                  "Send API Cmd");
    // Must come last: anchorControls walks the group's direct children, so a control created after
    // it would get no anchor.
    anchorControls();
}

// A larger dialog gives the grid the room: the list of taken addresses and OK/Cancel keep to the right,
// the setup and command rows to the bottom.
void TGroupIpSetupForm::anchorControls() {
    // The group itself grows in both directions with the dialog; every child not named below only
    // follows the bottom edge.
    m_anchors.add(m_selectedGroup, kStretchWidth | kStretchHeight);
    for (QWidget* control : m_selectedGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        int anchors = kFollowBottom;
        if (control == m_planGrid) {
            anchors = kStretchWidth | kStretchHeight;
        } else if (control == m_takenList) {
            anchors = kFollowRight | kStretchHeight;
        } else if (control == m_okButton || control == m_cancelButton || control == m_takenNote) {
            anchors = kFollowRight | kFollowBottom;
        }
        m_anchors.add(control, anchors);
    }
}

// The base handler runs first, then every anchored control is moved or stretched for the new size.
void TGroupIpSetupForm::resizeEvent(QResizeEvent* event) {
    OperationDialog::resizeEvent(event);
    m_anchors.apply(size());
}

void TGroupIpSetupForm::connectControls() {
    // The API number edit shares the octet edits' digit filter and dot-key handling.
    for (QLineEdit* digits : {m_octets[0], m_octets[1], m_octets[2], m_octets[3], m_apiNumberEdit}) {
        FilterOnChange(digits, FilterDigitsText);
        digits->installEventFilter(this);
    }
    // Signals from the grid and the controls are routed to the on... handlers, which the header
    // also exposes for direct calls.
    connect(m_planGrid, &PlanGrid::headerClicked, this, &TGroupIpSetupForm::onPlanHeaderClicked);
    connect(m_staticRadio, &QRadioButton::clicked, this, &TGroupIpSetupForm::onStaticChosen);
    connect(m_dhcpRadio, &QRadioButton::clicked, this, &TGroupIpSetupForm::onDhcpChosen);
    // A new field choice clears the octets, as they belong to the field chosen before.
    connect(m_assignFieldBox, &QComboBox::currentIndexChanged, this,
            &TGroupIpSetupForm::onAssignFieldChanged);
    connect(m_assignButton, &QPushButton::clicked, this, &TGroupIpSetupForm::onAssign);
    connect(m_loadPlanButton, &QPushButton::clicked, this, &TGroupIpSetupForm::onLoadPlan);
    connect(m_okButton, &QPushButton::clicked, this, &TGroupIpSetupForm::onOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &TGroupIpSetupForm::onCancel);
    connect(m_sendApiButton, &QPushButton::clicked, this, &TGroupIpSetupForm::onSendApiCommand);
}

// Language data is looked up under the dialog's object name set in the constructor.
void TGroupIpSetupForm::applyLanguage(const std::vector<WindowComponent>& components) {
    ApplyPropertyChanges(
        *this, ApplyLanguage(m_main.languages(), m_main.language(), "GroupIpSetupForm", components));
}

CatalogueLookup TGroupIpSetupForm::text() const {
    return LookupIn(m_main.texts());
}

const GridModel& TGroupIpSetupForm::shownPlan() const {
    return m_planGrid->planModel().cells();
}

// Guarded by m_shown so that hiding and showing the dialog again does not prepare the plan a
// second time.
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
    // One taken address per line in the read-only list beside the grid.
    m_takenList->setPlainText(taken.join('\n'));
    showPlan();
}

// Hands the batch plan's cells and its sort column to the grid's model.
void TGroupIpSetupForm::showPlan() {
    m_planGrid->planModel().show(m_batch.plan().grid(), m_batch.plan().sortColumn());
}

// Only the header cell of the allocation column changes, naming what that column holds in the
// chosen mode.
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

// Ignored during a run, because row outcomes are written by row number and a sort would move the
// rows under them.
void TGroupIpSetupForm::onPlanHeaderClicked(int column) {
    if (m_running) {
        return;
    }
    m_batch.plan().sortByHeader(column);
    showPlan();
}

void TGroupIpSetupForm::onAssignFieldChanged() {
    for (QLineEdit* octet : m_octets) {
        octet->clear();
    }
}

// The choice is taken by position: the language may name the entries differently from the catalogue.
void TGroupIpSetupForm::onAssign() {
    // OK is enabled even when the assignment is refused, and the grid is redrawn before the
    // notice, so whatever the plan did take is visible.
    m_okButton->setEnabled(true);
    const std::array<std::string, 4> octets = octetEdits();
    BatchPlan& plan = m_batch.plan();
    std::optional<std::string> refused;
    // Case 0 gives no refusal text; the other three fields may return one for the notice.
    switch (m_assignFieldBox->currentIndex()) {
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

void TGroupIpSetupForm::onLoadPlan() {
    // An empty path means the operator cancelled the file dialog.
    const QString path =
        QFileDialog::getOpenFileName(this, m_loadPlanButton->text(), QString(), "CSV (*.csv *.txt);;*");
    if (!path.isEmpty()) {
        loadPlan(FromQt(path));
    }
}

// Reads the file, parses it as an address plan and fills the batch plan from it; a read failure
// shows the reader's error, a parse failure shows it as path:line: error, for example "plan.csv:3:
// ...", and both leave the plan unchanged.
bool TGroupIpSetupForm::loadPlan(const std::string& path) {
    std::string bytes, error;
    if (!ReadRegularFile(path, bytes, error)) {
        notice(error);
        return false;
    }
    AddressPlan addressPlan = ReadAddressPlan(bytes);
    if (!addressPlan.error.empty()) {
        notice(path + ":" + std::to_string(addressPlan.errorLine) + ": " + addressPlan.error);
        return false;
    }
    // A loaded plan always puts the dialog in static mode with Assign available and the static
    // header in place.
    m_staticRadio->setChecked(true);
    m_assignButton->setEnabled(true);
    setAllocationHeader(item_key::kStaticAllocation);
    const PlanFill fill = FillFromAddressPlan(m_batch.plan(), addressPlan, m_main.deviceTable().devices);
    // Kept after filling so that a later static run can verify it with a search.
    m_addressPlan = std::move(addressPlan);
    showPlan();
    m_okButton->setEnabled(true);
    // Plan rows that could not be placed are listed in one notice, one per line under a heading
    // line.
    if (!fill.leftOut.empty()) {
        std::string listing = "Plan rows not filled in:";
        for (const auto& line : fill.leftOut) {
            listing += "\n" + line;
        }
        notice(listing);
    }
    return true;
}

// After a run from a loaded plan each planned row says whether the search after it found the device on
// its planned settings.
void TGroupIpSetupForm::verifyPlan(const std::vector<tComUnitInfo>& found) {
    // Rows are matched to plan entries by canonical MAC, and entries marked DHCP are skipped; the
    // note is appended to the outcome read from the batch plan and written only into the shown
    // model, and a MAC listed twice in the plan gets two notes.
    const GridModel& grid = m_batch.plan().grid();
    for (int row = 1; row <= m_batch.plan().rowCount(); ++row) {
        const std::string mac = CanonicalMac(grid.cell(kPlanMac, row));
        for (const auto& planned : m_addressPlan.rows) {
            if (planned.mac == mac && !planned.dhcp) {
                const std::string outcome = grid.cell(kPlanAllocation, row);
                m_planGrid->planModel().setCell(
                    kPlanAllocation, row,
                    outcome + (FoundWithPlannedSettings(found, planned) ? " Verified."
                                                                        : " Not seen with the plan."));
            }
        }
    }
}

// Switching to static clears every allocation cell so that nothing from DHCP mode remains in the
// grid.
void TGroupIpSetupForm::onStaticChosen() {
    m_assignButton->setEnabled(true);
    setAllocationHeader(item_key::kStaticAllocation);
    m_batch.plan().clearAllocation();
    showPlan();
}

// Picking DHCP starts the run at once; once it has run, the static choice and Cancel stay
// disabled.
void TGroupIpSetupForm::onDhcpChosen() {
    setAllocationHeader(item_key::kDhcpAllocationStatus);
    m_assignButton->setEnabled(false);
    m_batch.plan().clearAllocation();
    showPlan();
    startRun(
        [](BatchSetup& batch, DeviceTable& devices, SetupTransport& transport, SetupOperator& prompts,
           const CatalogueLookup& text, Log& log, const BatchSetup::RowDone& rowDone) {
            const auto closing = batch.runDhcp(devices, transport, prompts, text, log, rowDone);
            // A run counts as ran only when runDhcp returns a closing message; with none, an empty
            // message is shown to nobody.
            return RunEnd{closing.has_value(), false, closing.value_or(OperatorMessage{})};
        },
        [this](const RunEnd& end) {
            if (end.ran) {
                m_staticRadio->setEnabled(false);
                m_cancelButton->setEnabled(false);
            }
        });
}

void TGroupIpSetupForm::onOk() {
    // Read on the GUI thread before the run starts, because the worker lambda must not touch
    // widgets.
    const bool dhcp = m_dhcpRadio->isChecked();
    startRun(
        [dhcp](BatchSetup& batch, DeviceTable& devices, SetupTransport& transport, SetupOperator& prompts,
               const CatalogueLookup& text, Log& log, const BatchSetup::RowDone& rowDone) {
            const BatchSetup::OkResult result =
                batch.ok(dhcp, devices, transport, prompts, text, log, rowDone);
            return RunEnd{result.ran, result.closeDialog, result.message};
        },
        [this](const RunEnd& end) {
            // A run that asks to close accepts the dialog; one that ran but stays open disables
            // the DHCP choice and Cancel.
            if (end.closeDialog) {
                accept();
            } else if (end.ran) {
                m_dhcpRadio->setEnabled(false);
                m_cancelButton->setEnabled(false);
            }
        });
}

// The run works on the plan and on a copy of the device list; the grid shows a copy of the plan that
// takes each row's outcome as it arrives. The window takes the list back when the run has ended.
void TGroupIpSetupForm::startRun(Run run, std::function<void(const RunEnd&)> after) {
    // The worker changes a copy of the device table, never the main window's own, until the run
    // has ended.
    auto devices = std::make_shared<DeviceTable>(m_main.deviceTable());
    auto end = std::make_shared<RunEnd>();
    // Verifying needs both a loaded plan and static mode; DHCP runs are never checked against a
    // plan.
    const bool verify = !m_addressPlan.rows.empty() && m_staticRadio->isChecked();
    auto found = std::make_shared<std::vector<tComUnitInfo>>();
    // Called on the worker for each row; the queued invoke writes the outcome into the shown model
    // on the GUI thread.
    const BatchSetup::RowDone rowDone = [this](int row, const std::string& outcome) {
        QMetaObject::invokeMethod(
            this, [this, row, outcome] { m_planGrid->planModel().setCell(kPlanAllocation, row, outcome); },
            Qt::QueuedConnection);
    };
    setRunning(true);
    // The route, dialogs, text lookup and search request are read on the GUI thread when the
    // lambda is built, so the worker does not have to ask the main window for them.
    m_job.start(
        this,
        [this, run = std::move(run), devices, end, rowDone, route = m_main.setupRoute(),
         dialogs = m_main.dialogs(), lookup = text(), verify, request = m_main.searchRequest(), found] {
            UdpSetupTransport transport(route, m_main.log());
            DialogSetupOperator prompts(this, dialogs);
            *end = run(m_batch, *devices, transport, prompts, lookup, m_main.log(), rowDone);
            // The search result goes into a shared vector that the finishing lambda reads on the
            // GUI thread.
            if (verify && end->ran) {
                *found = RunSearch(request, m_main.log()).table.devices;
            }
        },
        [this, devices, end, after = std::move(after), verify, found] {
            // The finishing lambda puts the table back only when the run ran, redraws the plan,
            // adds the verify notes, shows any message, enables OK and lastly calls after and
            // emits runEnded.
            setRunning(false);
            if (end->ran) {
                m_main.deviceTable() = std::move(*devices);
                m_main.showGrid();
            }
            showPlan();
            if (verify && end->ran) {
                verifyPlan(*found);
            }
            if (!end->message.text.empty()) {
                m_main.dialogs().messageBoxes(this, BoxIcon::Information, ToQt(end->message.caption),
                                              ToQt(end->message.text));
            }
            m_okButton->setEnabled(true);
            after(*end);
            emit runEnded();
        });
}

void TGroupIpSetupForm::setRunning(bool running) {
    m_running = running;
    // The busy cursor lasts exactly as long as the run: it is created here and dropped again when
    // running ends.
    m_busyCursor = running ? std::make_unique<BusyCursor>() : nullptr;
    m_selectedGroup->setEnabled(!running);
}

void TGroupIpSetupForm::onCancel() {
    close();
}

// The dot key moves on to the next edit, as Tab does, so an address can be typed in one go.
bool TGroupIpSetupForm::eventFilter(QObject* watched, QEvent* event) {
    // The dot key press is consumed after moving focus, so no dot reaches the edit.
    if (event->type() == QEvent::KeyPress && isDotKey(*static_cast<QKeyEvent*>(event))) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nodequest::gui
