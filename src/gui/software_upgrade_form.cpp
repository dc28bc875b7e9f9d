/*
 * Runs the software upgrade or config upload dialog, for one device or for a selected list. The
 * operator picks a file; Start then checks it, asks for sign-in through the main form's dialogs,
 * and takes one of two paths. It either runs a blocking upload behind a modal progress dialog,
 * using UpgradeRun with QueuedUpgradeObserver, or, for firmware with the version check ticked,
 * starts a Rollout that reports through QueuedRolloutObserver while the dialog stays usable.
 * Targets come only from setSelectedList or setOneDevice, so one of them must be called before
 * Start does anything. The main form's selection is cleared and its grid redrawn after Start and
 * on destruction.
 */
#include "gui/software_upgrade_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "deviceops/upload_texts.h"
#include "gui/main_form.h"
#include "gui/progress_bar_form.h"
#include "gui/queued_upgrade_observer.h"
#include "gui/widget_placement.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {
namespace {

constexpr int kOneDeviceWidth = 370;
// The dialog widens to this when the selected list is shown beside the controls.
constexpr int kSeveralDevicesWidth = 590;
constexpr int kDialogHeight = 228;
constexpr int kReadBackHeight = 58;  // the version check below the steps, in the upgrade dialog
constexpr int kMargin = 16;
constexpr int kOneDeviceFileWidth = 330;
// Beside the list, the File edit and its label shrink from 330 to 250 px.
constexpr int kSeveralDevicesFileWidth = 250;
constexpr int kTextLeft = 76;  // the step texts beside "Step 1 :" and "Step 2 :"
// One device leaves 280 px for the step texts. Beside the list they get only 16 + 250 - 76 = 190,
// which is why step 1 may wrap there.
constexpr int kOneDeviceTextWidth = 280;
// Beside the selected list the step texts end where the File edit ends.
constexpr int kSeveralDevicesTextWidth = kMargin + kSeveralDevicesFileWidth - kTextLeft;
constexpr int kListWidth = 284;
constexpr int kIpColumnWidth = 110;

// The firmware files the devices take, then other makers' and models' firmware files that installers keep
// beside them. Qt separates the patterns of a filter with spaces; a "?" stands for a space inside a name.
// Firmware files are named by their makers, so every file can be shown too.
const QString kUpgradeFilter =
    "Upgrade Files (uImage cameraFw userland.jffs2 var* System?Firmware Camera?Firmware Application?Firmware "
    "Camera?Details uImage_userland* Complete?Update userland.img mcu*.bin switch*.bin module*.bin main*.bin "
    "module*.img *.*.*.* ptz*.bin V*_FW_* module_firmware*.bin module_param*.bin spi*.bin param*.bin *X*.bin "
    "Firmware_* digicap.dav DH_*.bin General_*.bin *.flash.pkg AXIS_*.bin GV-*.img IPC_*.bin NVR_*.bin "
    "DVR_*.bin *.fw *_Firmware.img);;All files (*)";
// Any name holding "config_file" is taken, wherever it stands in the name.
const QString kConfigFilter = "Config Files (*config_file*);;All files (*)";

// Hands a rollout's reports, made on its threads, to the dialog's thread in the order they came.
class QueuedRolloutObserver : public RolloutObserver {
  public:
    // The queued lambdas reach the handlers through this object, so it must outlive every call it
    // posts.
    QueuedRolloutObserver(QObject* context, std::function<void(std::size_t, const RolloutDevice&)> changed,
                          std::function<void()> finished)
        : m_context(context), m_changed(std::move(changed)), m_finished(std::move(finished)) {}
    void deviceChanged(std::size_t index, const RolloutDevice& device) override {
        // The device state is copied into the closure, so the row shows the state as it was when
        // reported.
        QMetaObject::invokeMethod(
            m_context, [this, index, device] { m_changed(index, device); }, Qt::QueuedConnection);
    }
    // Upload percentages are dropped: the list shows only each device's step and outcome.
    void uploadProgress(int) override {}
    void rolloutFinished() override {
        QMetaObject::invokeMethod(
            m_context, [this] { m_finished(); }, Qt::QueuedConnection);
    }

  private:
    QObject* m_context;
    std::function<void(std::size_t, const RolloutDevice&)> m_changed;
    std::function<void()> m_finished;
};

// What the list shows of a device while the rollout goes and when it is done.
QString rolloutText(const RolloutDevice& device) {
    // A pending device shows the entry picked by its step's numeric value.
    static const char* const kSteps[] = {"Reading version...", "Uploading...", "Restarting...", ""};
    if (device.outcome == RolloutOutcome::kPending) {
        return kSteps[static_cast<int>(device.step)];
    }
    const auto shown = [](const std::string& version) {
        return version.empty() ? std::string("-") : version;
    };
    // A finished device reads as its outcome text, then the versions. An empty version before and
    // V2.1.0 after give "…: - -> V2.1.0", followed by any detail in brackets.
    std::string text = std::string(RolloutOutcomeText(device.outcome)) + ": " + shown(device.before) +
                       " -> " + shown(device.after);
    if (!device.detail.empty()) {
        text += " (" + device.detail + ")";
    }
    return ToQt(text);
}

}  // namespace

TSoftwareUpgradeForm::TSoftwareUpgradeForm(TMainForm& mainForm, UploadKind kind, UpgradeDialogOptions options,
                                           QWidget* parent)
    : QDialog(parent), m_mainForm(mainForm), m_kind(kind), m_options(std::move(options)) {
    setObjectName("SoftwareUpgradeForm");
    WindowControls controls;
    createControls(controls);
    const std::vector<PropertyChange> changes = ApplyLanguage(mainForm.languages(), mainForm.language(),
                                                              "SoftwareUpgradeForm", controls.components());
    ApplyPropertyChanges(*this, changes);
    // fileLabel is placed outside WindowControls, so the translated EditLabel.Caption of the File
    // edit is copied to it by hand.
    for (const PropertyChange& change : changes) {
        if (change.component == FromQt(fileEdit->objectName()) && change.property == "EditLabel.Caption") {
            fileLabel->setText(ToQt(change.text));
        }
    }
    // Mode texts are set after the language pass, so the catalogue's firmware or config wording
    // replaces the captions that pass set.
    setModeTexts();
    selectedList->setHorizontalHeaderLabels(
        {ToQt(text(upload_text::kIpAddressTitle)), ToQt(text(upload_text::kUpdateStatusTitle))});
}

// Closing leaves the main form with no selection list and a redrawn grid, the same as after Start.
TSoftwareUpgradeForm::~TSoftwareUpgradeForm() {
    m_mainForm.selection().clearList();
    m_mainForm.showGrid();
}

void TSoftwareUpgradeForm::createControls(WindowControls& controls) {
    using K = ComponentKind;
    controls.place<QLabel>(this, "Label1", K::Label, {kMargin, 14, 56, 18}, "Step 1 :");
    stepOneText = controls.place<QLabel>(this, "Label4", K::Label, {kTextLeft, 14, kOneDeviceTextWidth, 18});
    chooseFileButton =
        controls.place<QPushButton>(this, "Button1", K::Button, {kMargin, 40, 120, 26}, "Choose file");
    // Placed with PlaceWidget rather than through controls, so the language pass does not reach it
    // directly; see the constructor.
    fileLabel =
        PlaceWidget<QLabel>(this, "FileLabel", {kMargin, 76, kOneDeviceFileWidth, 18}, "No file selected.");
    fileEdit =
        controls.place<QLineEdit>(this, "File", K::LabeledEdit, {kMargin, 96, kOneDeviceFileWidth, 22});
    fileEdit->setReadOnly(true);
    fileLabel->setBuddy(fileEdit);
    m_stepTwoLabel = controls.place<QLabel>(this, "Label3", K::Label, {kMargin, 132, 56, 18}, "Step 2 :");
    stepTwoText = controls.place<QLabel>(this, "Label6", K::Label, {kTextLeft, 132, kOneDeviceTextWidth, 50});
    stepTwoText->setWordWrap(true);
    stepTwoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    startButton = controls.place<QPushButton>(this, "UpgradeBtn", K::Button, {kMargin, 188, 120, 28});
    ipLabel = controls.place<QLabel>(this, "IpLabel", K::Label, {150, 194, 200, 18});
    // The group starts hidden at x 280, inside the 590 px width used for several devices.
    // setSelectedList shows it.
    selectedGroup =
        controls.place<QGroupBox>(this, "GroupBox1", K::GroupBox, {280, 8, 300, 212}, "Selected List");
    selectedCount = controls.place<QLabel>(selectedGroup, "Label8", K::Label, {8, 20, kListWidth, 18});
    selectedList = controls.place<QTableWidget>(selectedGroup, "ValueListEditor1", K::Other,
                                                {8, 42, kListWidth, 162}, 0, 2);
    selectedList->verticalHeader()->hide();
    selectedList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    selectedList->setColumnWidth(0, kIpColumnWidth);
    selectedList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    selectedList->horizontalHeader()->setStretchLastSection(true);
    selectedList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    selectedList->setSelectionMode(QAbstractItemView::NoSelection);
    selectedGroup->hide();
    // The version-check controls sit below kDialogHeight, in the 58 px that dialogHeight adds, and
    // are shown only for firmware.
    readBackBox =
        controls.place<QCheckBox>(this, "CheckVersionBox", K::Other, {kMargin, kDialogHeight - 4, 260, 22},
                                  "Check the version after reboot");
    PlaceWidget<QLabel>(this, "WantedVersionLabel", {kMargin + 20, kDialogHeight + 24, 60, 22}, "Version:");
    wantedEdit = controls.place<QLineEdit>(this, "WantedVersionEdit", K::Other,
                                           {kMargin + 84, kDialogHeight + 24, 150, 22});
    wantedEdit->setPlaceholderText("V2.1.0");
    cancelCheckButton = controls.place<QPushButton>(this, "CancelCheckBtn", K::Button,
                                                    {kMargin + 244, kDialogHeight + 22, 90, 26}, "Cancel");
    cancelCheckButton->setEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(readBackBox), static_cast<QWidget*>(wantedEdit),
                             static_cast<QWidget*>(cancelCheckButton)}) {
        control->setVisible(m_kind == UploadKind::Firmware);
    }
    connect(cancelCheckButton, &QPushButton::clicked, this, &TSoftwareUpgradeForm::onCancelCheck);
    connect(chooseFileButton, &QPushButton::clicked, this, &TSoftwareUpgradeForm::onChooseFile);
    connect(startButton, &QPushButton::clicked, this, &TSoftwareUpgradeForm::onStart);
    setFixedSize(kOneDeviceWidth, dialogHeight());
}

int TSoftwareUpgradeForm::dialogHeight() const {
    // Firmware gets 228 + 58 = 286 px to fit the version check, while a config upload stays at
    // 228.
    return kDialogHeight + (m_kind == UploadKind::Firmware ? kReadBackHeight : 0);
}

void TSoftwareUpgradeForm::setModeTexts() {
    const bool upgrade = m_kind == UploadKind::Firmware;
    setWindowTitle(ToQt(text(upgrade ? upload_text::kSoftwareUpgrade : upload_text::kConfigUpload)));
    startButton->setText(ToQt(text(upgrade ? upload_text::kUpgradeButton : upload_text::kUploadButton)));
    stepOneText->setText(ToQt(text(upgrade ? upload_text::kUploadBinary : upload_text::kUploadConfig)));
    stepTwoText->setText(ToQt(text(upgrade ? upload_text::kClickUpgrade : upload_text::kClickUpload)));
}

// Rows are laid out in target order, so an index reported by a run is the row it updates.
void TSoftwareUpgradeForm::setSelectedList(std::vector<UpgradeTarget> targets) {
    m_targets = std::move(targets);
    m_several = true;
    selectedCount->setText(ToQt(CamerasSelectedText(m_targets.size(), LookupIn(m_mainForm.texts()))));
    for (QWidget* widget : {static_cast<QWidget*>(fileEdit), static_cast<QWidget*>(fileLabel)}) {
        widget->resize(kSeveralDevicesFileWidth, widget->height());
    }
    for (QLabel* label : {stepOneText, stepTwoText}) {
        label->resize(kSeveralDevicesTextWidth, label->height());
    }
    // The width is set before fitStepOneText, because it wraps at the label's new width and grows
    // from the current height.
    setFixedSize(kSeveralDevicesWidth, dialogHeight());
    fitStepOneText();
    selectedGroup->show();
    selectedList->setRowCount(static_cast<int>(m_targets.size()));
    for (std::size_t index = 0; index < m_targets.size(); ++index) {
        const int row = static_cast<int>(index);
        selectedList->setItem(row, 0, new QTableWidgetItem(ToQt(m_targets[index].ip)));
        selectedList->setItem(row, 1, new QTableWidgetItem(ToQt(text(upload_text::kAvailable))));
    }
    // An empty list leaves Start disabled.
    startButton->setEnabled(!m_targets.empty());
}

// Beside the selected list the step 1 text has little room, and some languages need two lines there: the
// controls below move down by what the text adds, and the dialog grows with them, so nothing is cut.
void TSoftwareUpgradeForm::fitStepOneText() {
    stepOneText->setWordWrap(true);
    stepOneText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // heightForWidth gives the wrapped height at the current width. A text needing 36 px in an 18
    // px label gives extra = 18, and every control below moves down 18.
    const int extra = std::max(0, stepOneText->heightForWidth(stepOneText->width()) - stepOneText->height());
    if (extra == 0) {
        return;
    }
    stepOneText->resize(stepOneText->width(), stepOneText->height() + extra);
    const QList<QWidget*> below = {chooseFileButton, fileLabel,        fileEdit, m_stepTwoLabel,
                                   stepTwoText,      startButton,      ipLabel,  readBackBox,
                                   wantedEdit,       cancelCheckButton};
    for (QWidget* widget : below) {
        widget->move(widget->x(), widget->y() + extra);
    }
    // The group and its table start near the top, so they only grow taller.
    for (QWidget* list : QList<QWidget*>{selectedGroup, selectedList}) {
        list->resize(list->width(), list->height() + extra);
    }
    setFixedSize(width(), height() + extra);
}

void TSoftwareUpgradeForm::setOneDevice(const std::optional<UpgradeTarget>& target) {
    m_several = false;
    m_targets.clear();
    if (target) {
        // Without a target the list stays empty, Start stays disabled and ipLabel keeps its
        // earlier text.
        m_targets.push_back(*target);
        ipLabel->setText(ToQt(target->ip));
    }
    setFixedSize(kOneDeviceWidth, dialogHeight());
    startButton->setEnabled(!m_targets.empty());
}

void TSoftwareUpgradeForm::onChooseFile() {
    // A chooser given in the options is used first; otherwise a modal open-file dialog is.
    const FileChooser choose = m_options.chooseFile ? m_options.chooseFile : ModalOpenFile();
    const QString path =
        choose(this, windowTitle(), m_kind == UploadKind::Firmware ? kUpgradeFilter : kConfigFilter);
    // An empty path means the choice was cancelled, and the earlier file stays chosen.
    if (path.isEmpty()) {
        return;
    }
    m_path = FromQt(path);
    m_fileName = FileNameOf(m_path);
    // The edit shows native separators, while m_path keeps the path as the chooser returned it.
    fileEdit->setText(QDir::toNativeSeparators(path));
    fileLabel->setText(ToQt(m_fileName));
    // A name that would not travel unchanged in the request is refused like a configuration file's.
    if (const std::string refused = FileNameRefusal(m_fileName, m_kind, LookupIn(m_mainForm.texts()));
        !refused.empty()) {
        showBox(BoxIcon::Warning, item_key::kWarning, refused);
        // Clearing makes a refused name count as no file, so Start warns instead of uploading.
        clearFileChoice();
    }
}

void TSoftwareUpgradeForm::clearFileChoice() {
    m_path.clear();
    m_fileName.clear();
    fileEdit->clear();
    fileLabel->setText(ToQt(text(upload_text::kNoFileSelected)));
}

void TSoftwareUpgradeForm::onStart() {
    if (m_targets.empty()) {
        return;
    }
    // Start is disabled during the checks, the sign-in and a blocking run.
    startButton->setEnabled(false);
    const bool readBack = m_kind == UploadKind::Firmware && readBackBox->isChecked();
    if (m_path.empty()) {
        showBox(BoxIcon::Warning, item_key::kWarning, text(upload_text::kNoFileSelected));
    } else if (readBack && wantedEdit->text().trimmed().isEmpty()) {
        showBox(BoxIcon::Warning, item_key::kWarning, "Type the version the devices should end on.");
    } else if (signIn()) {
        // With the version check, the rollout starts and this returns at once. Otherwise run
        // blocks in its progress dialog until the upload ends.
        readBack ? startRollout() : run();
    }
    // Start comes back here unless checking() holds; in that case rolloutFinished re-enables it.
    startButton->setEnabled(!checking());
    // The main form's selection is cleared whatever happened, even after a warning or a cancelled
    // sign-in.
    m_mainForm.selection().clearList();
    m_mainForm.showGrid();
}

bool TSoftwareUpgradeForm::signIn() {
    Settings& settings = m_mainForm.settings();
    SignInRequest request = PrefilledSignIn(settings.rememberMe, settings.userName, settings.password,
                                            LookupIn(m_mainForm.texts()));
    request.topLabel.clear();  // the dialog's own "IP", beside the device's address
    // A list has no single address, so the IP prompt is hidden there; ipLabel's text is still
    // passed as the server.
    request.topLabelHidden = m_several;
    request.server = FromQt(ipLabel->text());
    const SignInAnswer answer = m_mainForm.dialogs().signIn(this, request);
    // Remember me is stored even when sign-in is cancelled; the ID and password are stored only on
    // OK.
    settings.rememberMe = answer.remember;
    if (!answer.ok) {
        return false;
    }
    m_id = answer.id;
    m_password = answer.password;
    settings.userName = answer.id;
    // The password is kept for the next prefill; run's credentialsRefused handler clears it again.
    settings.password = answer.password;
    return true;
}

// The run's file, sign-in and texts; nothing, after a warning, when the file cannot be opened.
std::optional<UpgradeRunSettings> TSoftwareUpgradeForm::runSettings() {
    UpgradeRunSettings settings;
    std::string error;
    // The file is opened before any worker is made, so an unreadable file stops here with the
    // reason logged and one warning shown.
    settings.job.file = UploadFile::Open(m_path, error);
    if (!settings.job.file) {
        m_mainForm.log().printf("%s\n", error.c_str());
        showBox(BoxIcon::Warning, item_key::kWarning, text(upload_text::kFileError));
        return std::nullopt;
    }
    settings.job.kind = m_kind;
    settings.job.username = m_id;
    settings.job.password = m_password;
    settings.job.fileName = m_fileName;
    settings.tick = m_options.tick;
    // The workers read their texts while the window could change language; they keep a copy.
    settings.texts = [texts = std::make_shared<const MessageCatalogue>(m_mainForm.texts())](
                         const CatalogueEntry& entry) { return texts->text(entry.table, entry.key); };
    return settings;
}

// The upgrade with the version check runs beside the window, which stays usable: each device's step and
// outcome fill its row as they come, and Cancel stops the run (an upload under way finishes).
void TSoftwareUpgradeForm::startRollout() {
    std::optional<UpgradeRunSettings> upgrade = runSettings();
    if (!upgrade) {
        return;
    }
    RolloutSettings settings;
    settings.upgrade = std::move(*upgrade);
    settings.wantedVersion = FromQt(wantedEdit->text().trimmed());
    settings.pollInterval = m_options.pollInterval;
    settings.rebootTimeout = m_options.rebootTimeout;
    // The observer is created first because the Rollout takes it by reference.
    m_rolloutObserver = std::make_unique<QueuedRolloutObserver>(
        this, [this](std::size_t index, const RolloutDevice& device) { showRolloutDevice(index, device); },
        [this] { rolloutFinished(); });
    m_rollout =
        std::make_unique<Rollout>(m_targets, std::move(settings), *m_rolloutObserver, m_mainForm.log());
    // The checkbox is locked while the rollout goes, and Cancel becomes usable.
    readBackBox->setEnabled(false);
    cancelCheckButton->setEnabled(true);
}

void TSoftwareUpgradeForm::showRolloutDevice(std::size_t index, const RolloutDevice& device) {
    const QString shown = rolloutText(device);
    if (m_several) {
        QTableWidgetItem* cell = selectedList->item(static_cast<int>(index), 1);
        cell->setText(shown);
        cell->setToolTip(shown);  // the column is narrow; a device's own text can be long
    } else if (device.outcome != RolloutOutcome::kPending) {
        m_mainForm.dialogs().messageBoxes(this, BoxIcon::None, QString(), shown);
    }
    // statusShown is emitted whether the text went to the list or to a message box.
    emit statusShown(static_cast<int>(index), shown);
}

void TSoftwareUpgradeForm::rolloutFinished() {
    // wait lets the rollout's threads end before it is destroyed. This method is reached through a
    // queued call, so it runs on the dialog's thread.
    m_rollout->wait();
    m_rollout.reset();
    readBackBox->setEnabled(true);
    cancelCheckButton->setEnabled(false);
    startButton->setEnabled(true);
    emit checkEnded();
}

void TSoftwareUpgradeForm::onCancelCheck() {
    // Without a rollout the button does nothing.
    if (m_rollout) {
        m_rollout->cancel();
    }
}

void TSoftwareUpgradeForm::run() {
    std::optional<UpgradeRunSettings> settings = runSettings();
    if (!settings) {
        return;
    }

    // The progress dialog lives in this frame, and the handlers below capture it by reference.
    TProgressBarForm progress(m_mainForm.languages(), m_mainForm.language(), this);
    QueuedUpgradeObserver observer(
        this, {.progress = [&](int position) { progress.bar->setValue(position); },
               .label = [&](const QString& label) { progress.statusLabel->setText(label); },
               .notice =
                   [this](const QString& notice) {
                       showBox(BoxIcon::Information, item_key::kNotice, FromQt(notice));
                   },
               .released = [this](std::size_t index) { emit workerReleased(static_cast<int>(index)); },
               .status = [this](std::size_t index, const QString& status) { showStatus(index, status); },
               // A password a device refused is not offered again.
               .credentialsRefused = [this] { m_mainForm.settings().password.clear(); },
               .finished = [&](bool) { progress.accept(); }});
    bool succeeded = false;
    {
        UpgradeRun upgrade(m_targets, std::move(*settings), observer, m_mainForm.log());
        // exec blocks here, turning the event loop that delivers the queued reports, until the
        // finished handler accepts it. Its reject does nothing, so Escape cannot end it early.
        progress.exec();
        // wait lets the run's threads end before upgrade is destroyed at the closing brace.
        upgrade.wait();
        succeeded = upgrade.succeeded();
    }
    if (succeeded) {
        // Only a successful run shows the reboot notice, titled with the warning caption.
        showBox(BoxIcon::Information, item_key::kWarning, text(upload_text::kRebootNotice));
    }
}

void TSoftwareUpgradeForm::showStatus(std::size_t index, const QString& status) {
    if (m_several) {
        // In list mode the row's status cell is replaced. With one device, each status becomes its
        // own message box.
        selectedList->item(static_cast<int>(index), 1)->setText(status);
    } else {
        m_mainForm.dialogs().messageBoxes(this, BoxIcon::None, QString(), status);
    }
    emit statusShown(static_cast<int>(index), status);
}

void TSoftwareUpgradeForm::showBox(BoxIcon icon, int titleKey, const std::string& message) {
    // The title is looked up by item key in the main form's catalogue.
    m_mainForm.dialogs().messageBoxes(this, icon, ToQt(m_mainForm.texts().item(titleKey)), ToQt(message));
}

// The main form's catalogue is read at every call, so a language change shows on the next lookup.
std::string TSoftwareUpgradeForm::text(const CatalogueEntry& entry) const {
    return m_mainForm.texts().text(entry.table, entry.key);
}

}  // namespace nodequest::gui
