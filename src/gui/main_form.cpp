/*
 * Runs the main window: it builds the search panel, the device grid and its popup menu, loads the
 * languages and the command file, restores saved settings and keeps the panel laid out for the
 * captions of the language in force. The constructor creates the controls, loads the built-in
 * languages, applies the starting language, fills the catalogue and then calls startUp, which
 * reads the command file, sets the grid columns, applies settings, lists the adapters, lays out
 * the panel and centres the window. Settings are written back on every close request. The
 * destructor tears things down in a set order, because the grid reads members that go away before
 * the base class deletes its children.
 */
#include "gui/main_form.h"
#include "gui/sign_in_form.h"

#include "gui/widget_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/command_file.h"
#include "discovery/http_description_fetcher.h"
#include "discovery/search_method.h"
#include "discovery/ssdp_device_finder.h"
#include "gui/widget_texts.h"
#include "platform/language_ids.h"
#include "platform/os_description.h"
#include "ui/grid_columns.h"
#include "ui/project_filter.h"
#include "ui/relay_placeholder.h"

namespace nodequest::gui {
namespace {

constexpr int kDesignWidth = 888;
constexpr int kDesignHeight = 622;
// The design's 79 pixels and a row under "UPnP Search" for "ONVIF".
constexpr int kPanelHeight = 99;
// The grid starts 3 px below the search panel.
constexpr int kGridTop = kPanelHeight + 3;
constexpr int kGridMargin = 4;
constexpr int kPanelMargin = 6;
constexpr int kMinimumGridHeight = 120;

// Used only when the options supply no UPnP finder of their own.
std::shared_ptr<UpnpDeviceFinder> defaultFinder(Log& log) {
    return std::make_shared<SsdpDeviceFinder>(SsdpSearchOptions{}, std::make_shared<HttpDescriptionFetcher>(),
                                              log);
}

// The folder the options name, else the user's settings folder.
std::filesystem::path settingsFolderOf(const MainFormOptions& options) {
    if (!options.settingsFolder.empty()) {
        return options.settingsFolder;
    }
    return UserSettingsFolder();
}

// No summary when the file cannot be opened; otherwise the parse's format error, button name,
// header and section names in file order.
std::optional<CommandFileSummary> readCommandFileSummary(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const CommandFileParse parse = ParseCommandFile(text.str());
    CommandFileSummary summary{parse.formatError, parse.file.buttonName, parse.file.header, {}};
    for (const CommandSection& section : parse.file.sections) {
        summary.sectionNames.push_back(section.name);
    }
    return summary;
}

}  // namespace

TMainForm::TMainForm(MainFormOptions options, QWidget* parent)
    : QMainWindow(parent),
      m_options(std::move(options)),
      m_settingsFolder(settingsFolderOf(m_options)),
      m_upnp(m_options.upnpFinder ? m_options.upnpFinder : defaultFinder(m_log)) {
    setObjectName("MainForm");
    setWindowTitle("Nodequest");
    resize(kDesignWidth, kDesignHeight);
    createControls();
    m_languages.loadBuiltin();
    const LanguageIds languageIds = HostLanguageIds();
    // Language ids are written to the log in hex.
    m_log.printf("LanguageID[%x]\n", languageIds.system);
    m_log.printf("User LanguageID[%x]\n", languageIds.user);
    m_log.printf("AAA UI LanguageID[%x]\n", languageIds.userInterface);
    // The window's components take the language's texts before the catalogue for the same language
    // is filled.
    ApplyPropertyChanges(*this, MainWindowLanguage(m_languages, m_language, m_controls.components()));
    m_catalogue.fill(m_languages, m_language);
    m_texts = m_catalogue;
    startUp();
}

TMainForm::~TMainForm() {
    // Hiding the controls on the way out must not run handlers on a half-destroyed window.
    for (QObject* watched : {static_cast<QObject*>(m_localBroadcastRadio),
                             static_cast<QObject*>(m_relayAddressBox), static_cast<QObject*>(m_adapterBox)}) {
        watched->removeEventFilter(this);
    }
    // The search is waited for, the device operation dropped and the UPnP result thread joined
    // before any member they may use goes away.
    m_search.wait();
    m_deviceOperation.reset();
    if (m_upnpResults.joinable()) {
        m_upnpResults.join();
    }
    // The grid reads the device table, a member that is gone once the base destructor deletes children.
    delete takeCentralWidget();
}

void TMainForm::createControls() {
    using K = ComponentKind;
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_searchPanel = m_controls.place<QFrame>(central, "Panel1", K::Other, {0, 0, kDesignWidth, kPanelHeight});
    m_statusLabel =
        m_controls.place<QLabel>(m_searchPanel, "Label1", K::Label, {736, 54, 146, 20}, "0 device(s) found!");
    // Rich text, so the status can carry a link whose activation opens the problems list.
    m_statusLabel->setTextFormat(Qt::RichText);
    m_statusLabel->setWordWrap(true);  // "— N problems" goes to a second line where the window is narrow
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_statusLabel, &QLabel::linkActivated, this, &TMainForm::onShowProblems);
    auto* method = m_controls.place<QGroupBox>(m_searchPanel, "GroupBox1", K::GroupBox, {6, 2, 350, 74},
                                               "Search Method");
    m_localBroadcastRadio = m_controls.place<QRadioButton>(method, "RadioButton1", K::RadioButton,
                                                           {8, 20, 132, 22}, "Local Broadcast");
    m_relayRadio =
        m_controls.place<QRadioButton>(method, "RadioButton2", K::RadioButton, {8, 46, 132, 22}, "IP Relay");
    m_localBroadcastRadio->setChecked(true);
    m_relayAddressBox = m_controls.place<QComboBox>(method, "ComboBox1", K::ComboBox, {142, 46, 120, 22});
    m_relayAddressBox->setEditable(true);
    m_relayProtocolBox = m_controls.place<QComboBox>(method, "ComboBox2", K::ComboBox, {266, 46, 80, 22});
    m_relayProtocolBox->setEditable(true);
    for (const std::string_view protocol : kRelayProtocols) {
        m_relayProtocolBox->addItem(ToQt(std::string(protocol)));
    }
    m_adapterBox = m_controls.place<QComboBox>(method, "ComboBox3", K::ComboBox, {142, 20, 202, 22});
    m_adapterBox->setEditable(true);
    auto* project = m_controls.place<QGroupBox>(m_searchPanel, "GroupBox2", K::GroupBox, {362, 2, 150, 74},
                                                "Project Filter");
    m_projectBox = m_controls.place<QComboBox>(project, "Proj", K::ComboBox, {8, 32, 134, 22});
    // The project group is hidden, and the language group is placed over the same rectangle.
    project->hide();
    auto* language =
        m_controls.place<QGroupBox>(m_searchPanel, "GroupBox4", K::GroupBox, {362, 2, 150, 74}, "Language");
    m_languageBox = m_controls.place<QComboBox>(language, "ComboBox4", K::ComboBox, {8, 32, 134, 22});
    for (const std::string_view name : kLanguageOwnNames) {
        m_languageBox->addItem(ToQt(std::string(name)));
    }
    m_delayGroup =
        m_controls.place<QGroupBox>(m_searchPanel, "GroupBox3", K::GroupBox, {518, 2, 88, 74}, "Delay Time");
    m_delayButton =
        m_controls.place<QPushButton>(m_delayGroup, "Button3", K::Button, {8, 30, 72, 28}, "Middle");
    m_searchButton =
        m_controls.place<QPushButton>(m_searchPanel, "Button1", K::Button, {612, 8, 90, 40}, "Nodequest");
    m_upnpCheck = m_controls.place<QCheckBox>(m_searchPanel, "CheckBox1", K::CheckBox, {612, 54, 122, 20},
                                              "UPnP Search");
    m_onvifCheck =
        m_controls.place<QCheckBox>(m_searchPanel, "CheckBox2", K::CheckBox, {612, 76, 122, 20}, "ONVIF");
    m_firmwareButton =
        m_controls.place<QPushButton>(m_searchPanel, "Button2", K::Button, {708, 8, 174, 40}, "Get FW Ver.");
    m_firmwareButton->setEnabled(false);
    // The grid holds pointers to these members, which is why the destructor deletes it before they
    // are destroyed.
    m_grid = m_controls.add(new DeviceGrid({&m_table, &m_selection, &m_log, &m_startupFlag, &m_foundFlag,
                                            &m_operationRunning, &m_compareTexts, &m_notes, &m_pictures},
                                           central),
                            "StringGrid1", K::StringGrid);
    // These widgets are registered under their names but never shown; the last one sits
    // off-screen.
    m_controls.place<QPlainTextEdit>(central, "Memo1", K::Memo, {0, 500, 400, 89})->hide();
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        m_controls.place<QLineEdit>(central, name, K::Other, {0, 0, 10, 10})->hide();
    }
    m_controls.place<QWidget>(central, "CppWebBrowser1", K::Other, {-1000, -1000, 10, 10});
    createMenu();

    connect(m_searchButton, &QPushButton::clicked, this, &TMainForm::onSearch);
    connect(m_firmwareButton, &QPushButton::clicked, this, &TMainForm::onGetFirmwareVersions);
    connect(m_delayButton, &QPushButton::clicked, this, &TMainForm::onNextDelay);
    connect(m_localBroadcastRadio, &QRadioButton::clicked, this, &TMainForm::onLocalBroadcastChosen);
    connect(m_relayRadio, &QRadioButton::clicked, this, &TMainForm::onRelayChosen);
    connect(m_languageBox, &QComboBox::activated, this, &TMainForm::onLanguageChosen);
    connect(m_projectBox, &QComboBox::currentTextChanged, this, &TMainForm::onProjectChanged);
    connect(m_grid, &DeviceGrid::browseRequested, this, &TMainForm::onBrowse);
    connect(m_grid, &DeviceGrid::menuRequested, this, [this](const QPoint& position) {
        onMenuOpening();
        m_popupMenu->popup(position);
    });
    // These filters give the double-click on Local Broadcast and focus leaving the two combo boxes
    // their handlers.
    m_localBroadcastRadio->installEventFilter(this);
    m_relayAddressBox->installEventFilter(this);
    m_adapterBox->installEventFilter(this);
}

void TMainForm::createMenu() {
    using K = ComponentKind;
    m_popupMenu = m_controls.add(new QMenu(this), "PopupMenu1", K::Other);
    // Each item is registered under its name, so the language step can caption it, and is
    // connected to its handler.
    const auto item = [this](const char* name, const char* caption, void (TMainForm::*handler)()) {
        QAction* action = m_controls.add(m_popupMenu->addAction(caption), name, K::MenuItem);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_detailAction = item("Info1", "Detail Info.", &TMainForm::onDetailInfo);
    m_browseAction = item("Browser1", "Browse", &TMainForm::onBrowse);
    m_networkSetupAction = item("NetworkSetup1", "Network Setup", &TMainForm::onNetworkSetup);
    m_softwareUpgradeAction = item("SoftwareUpgrade1", "Software Upgrade", &TMainForm::onSoftwareUpgrade);
    m_softwareUpgradeAction->setVisible(false);
    m_configUploadAction = item("ConfigFileUpload1", "Config File Upload", &TMainForm::onConfigFileUpload);
    m_restartAction = item("RestartDevice1", "Restart Device", &TMainForm::onRestartDevice);
    m_factoryDefaultAction = item("FactoryDefault1", "Factory Default", &TMainForm::onFactoryDefault);
    m_getConfigAction = item("GetConfig1", "Get Config", &TMainForm::onGetConfig);
    m_getConfigAction->setVisible(false);
    m_exportAction = item("E1", "Export .csv file", &TMainForm::onExportCsv);
    m_exportReportAction = item("ExportReport1", "Export report...", &TMainForm::onExportReport);
    m_checkPasswordsAction = item("CheckPasswords1", "Check Passwords", &TMainForm::onCheckPasswords);
    m_checkPasswordsListAction =
        item("CheckPasswordsList1", "Check Passwords with list...", &TMainForm::onCheckPasswordsWithList);
    m_compareAction = item("CompareWith1", "Compare with earlier export...", &TMainForm::onCompareWithFile);
    m_setTimeAction = item("SetTime1", "Set Time...", &TMainForm::onSetTime);
    m_showSnapshotsAction = item("ShowSnapshots1", "Show Snapshots", &TMainForm::onShowSnapshots);
    m_changePasswordAction = item("ChangePassword1", "Change Password...", &TMainForm::onChangePassword);
}

void TMainForm::startUp() {
    StartSockets(m_log);
    readCommandFile();
    WriteTitles(m_table.grid, m_columns.titles);
    // BoxesForMethod takes true for relay, hence the negated radio state.
    const MethodBoxes boxes = BoxesForMethod(!m_localBroadcastRadio->isChecked());
    m_relayAddressBox->setEnabled(boxes.relayBoxEnabled);
    m_relayProtocolBox->setEnabled(boxes.protocolBoxEnabled);
    m_adapterBox->setEnabled(boxes.adapterSelectorEnabled);
    // The version macro is joined to the literal at compile time, so it has to be a string
    // literal.
    setWindowTitle(windowTitle().trimmed() + " - " NODEQUEST_VERSION);
    const std::vector<int> widths =
        DesignColumnWidths(m_columns.commandFileMode, static_cast<int>(m_columns.sectionNames.size()));
    // Shares come from the design widths so that later resizes keep the columns' proportions.
    m_shares = ColumnShares(widths, m_log);
    showGrid();
    for (std::size_t column = 0; column < widths.size(); ++column) {
        m_grid->setColumnWidth(static_cast<int>(column), widths[column]);
    }
    // Settings are loaded after the columns exist; applySettings then overrides the method boxes
    // set above.
    InitCfg(m_settingsFolder, m_settings, m_log);
    applySettings();
    StartAdapters(m_options.adapterQuery(), OsDescription(), m_catalogue.item(item_key::kAllNetCard),
                  m_adapters, m_adapterSelector, m_log);
    fillAdapterSelector();
    // Laid out only after the settings and their language are applied, so the widths fit the
    // captions actually shown.
    layOutPanel();
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    m_windowReady = true;
}

void TMainForm::readCommandFile() {
    const std::optional<CommandFileSummary> summary = readCommandFileSummary(m_options.commandFile);
    m_columns = StartupColumns(summary, m_catalogue);
    // Reported in a box with no owner window, as the main window is still being built.
    if (m_columns.errorMessage) {
        m_options.messageBoxes(nullptr, BoxIcon::None, ToQt(m_catalogue.item(item_key::kError)),
                               ToQt(*m_columns.errorMessage));
    }
    // In command file mode the file is read a second time for its full sections; each section adds
    // one compare text and one command, in file order.
    if (m_columns.commandFileMode) {
        std::ifstream file(m_options.commandFile, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        for (const CommandSection& section : ParseCommandFile(text.str()).file.sections) {
            m_log.printf("[%s];[%s];[%s];[%s];\n", section.name.c_str(), section.command.c_str(),
                         section.replyFilter.c_str(), section.compare.c_str());
            m_compareTexts.push_back(section.compare);
            m_commands.push_back(section);
        }
        m_firmwareButton->setText(ToQt(m_columns.buttonCaption));
    }
    m_texts = MainWindowTexts(m_catalogue, commandFileTexts());
}

CommandFileTexts TMainForm::commandFileTexts() const {
    return {m_columns.commandFileMode, m_columns.buttonCaption, m_columns.sectionNames};
}

void TMainForm::applySettings() {
    m_localBroadcastRadio->setChecked(m_settings.localBroadcast);
    m_relayRadio->setChecked(!m_settings.localBroadcast);
    const MethodBoxes boxes = BoxesForMethod(!m_settings.localBroadcast);
    m_relayAddressBox->setEnabled(boxes.relayBoxEnabled);
    m_relayProtocolBox->setEnabled(boxes.protocolBoxEnabled);
    m_adapterBox->setEnabled(boxes.adapterSelectorEnabled);
    m_relayAddressBox->setCurrentIndex(0);
    // A saved relay text is restored only when it is a real address; an empty text or a
    // placeholder in any language leaves the first entry selected.
    if (!m_settings.relayText.empty() && !IsRelayPlaceholder(m_languages, m_settings.relayText)) {
        RelayBox relay = relayBox();
        relay.text = m_settings.relayText;
        nodequest::ComboBox1Exit(relay);
        showRelayBox(relay);
    }
    m_relayProtocolBox->setCurrentText(ToQt(m_settings.protocol));
    m_projectBox->setCurrentText(ToQt(m_settings.projectType));
    m_upnpCheck->setChecked(m_settings.upnpSearch);
    m_onvifCheck->setChecked(m_settings.onvifSearch);
    m_selection.setSortColumn(m_settings.sortColumn);
    m_delayButton->setText(ToQt(DelayCaption(m_settings.delay, m_texts)));
    // Index 0 or an index the box does not have only selects the first entry, without a language
    // change.
    if (m_settings.languageIndex > 0 && m_settings.languageIndex < m_languageBox->count()) {
        m_languageBox->setCurrentIndex(m_settings.languageIndex);
        onLanguageChosen(m_settings.languageIndex);
    } else {
        m_languageBox->setCurrentIndex(0);
    }
}

// The controls right of the language box keep their design sizes, each widened as far as its caption in
// the language in force needs, and the window is never narrower than they reach: the search button and the
// status stay in view whatever the operator does with the window.
void TMainForm::layOutPanel() {
    // The delay group grows with its title; a 100 px title gives 116 px, and the search button
    // moves to 518 + 116 - 1 + 7 = 640 instead of the design's 612.
    const int delayTitleWidth =
        m_delayGroup->fontMetrics().horizontalAdvance(m_delayGroup->title().trimmed());
    const int delayWidth = std::max(88, delayTitleWidth + 16);
    m_delayGroup->setGeometry(518, 2, delayWidth, 74);
    const int searchLeft = m_delayGroup->geometry().right() + 7;
    const int searchWidth = std::max(90, m_searchButton->sizeHint().width());
    const int upnpWidth = std::max(122, m_upnpCheck->sizeHint().width());
    m_searchButton->setGeometry(searchLeft, 8, searchWidth, 40);
    m_upnpCheck->setGeometry(searchLeft, 54, upnpWidth, 20);
    m_onvifCheck->setGeometry(searchLeft, 76, std::max(122, m_onvifCheck->sizeHint().width()), 20);
    m_firmwareButton->setGeometry(searchLeft + searchWidth + 6, 8,
                                  std::max(174, m_firmwareButton->sizeHint().width()), 40);
    // Room for the longest status a search may write, a four-digit count.
    const QString longestStatus = ToQt("9999 " + m_texts.item(item_key::kDevicesFound));
    // Never narrower than the design's 146 px, with 4 px to spare beyond the widest status.
    const int statusWidth = std::max(146, m_statusLabel->fontMetrics().horizontalAdvance(longestStatus) + 4);
    m_statusLabel->setGeometry(searchLeft + upnpWidth + 2, 54, statusWidth, kPanelHeight - 56);
    int right = 0;
    // Hidden controls do not count towards the right edge, so a hidden ONVIF box takes no width;
    // the minimum height is 102 + 120 = 222.
    for (const QWidget* control : m_searchPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden()) {
            right = std::max(right, control->geometry().right() + 1);
        }
    }
    setMinimumSize(right + kPanelMargin, kGridTop + kMinimumGridHeight);
}

void TMainForm::fillAdapterSelector() {
    // Blocked so that clearing and refilling the box fires no change handlers.
    const QSignalBlocker blocker(m_adapterBox);
    m_adapterBox->clear();
    for (const std::string& item : m_adapterSelector.items) {
        m_adapterBox->addItem(ToQt(item));
    }
    m_adapterBox->setCurrentIndex(m_adapterSelector.selectedIndex);
    m_adapterBox->show();
}

Settings TMainForm::currentSettings() const {
    Settings settings = m_settings;
    settings.localBroadcast = m_localBroadcastRadio->isChecked();
    // Stored language-independent, so that no language's placeholder is ever taken for an address.
    settings.relayOnFirstEntry = IsRelayPlaceholder(m_languages, FromQt(m_relayAddressBox->currentText()));
    settings.relayText = settings.relayOnFirstEntry ? std::string(kRelayPlaceholder)
                                                    : FromQt(m_relayAddressBox->currentText());
    settings.protocol = FromQt(m_relayProtocolBox->currentText());
    settings.projectType = FromQt(m_projectBox->currentText());
    settings.upnpSearch = m_upnpCheck->isChecked();
    settings.onvifSearch = m_onvifCheck->isChecked();
    settings.sortColumn = m_selection.sortColumn();
    settings.languageIndex = m_languageBox->currentIndex();
    settings.delay = DelayFromCaption(FromQt(m_delayButton->text()), m_texts);
    return settings;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Saved before the check, so settings are written even when the close is refused because a
    // UPnP search is still pending.
    SetCfg(m_settingsFolder, currentSettings());
    if (m_upnp.searchPending()) {
        event->ignore();
        showBox(BoxIcon::None, item_key::kWarning, m_texts.message(message_key::kSearchingUpnp));
        return;
    }
    event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize client = centralWidget()->size();
    m_searchPanel->setGeometry(0, 0, client.width(), kPanelHeight);
    // The grid fills the rest with 4 px margins; an 888 by 600 client area gives a grid of 880 by
    // 494.
    m_grid->setGeometry(kGridMargin, kGridTop, client.width() - 2 * kGridMargin,
                        client.height() - kGridTop - kGridMargin);
    m_grid->applyColumnShares(m_shares);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The double-click is consumed; focus-out is handled and then still passed on to the base
    // class.
    if (watched == m_localBroadcastRadio && event->type() == QEvent::MouseButtonDblClick) {
        onLocalBroadcastDoubleClicked();
        return true;
    }
    if ((watched == m_relayAddressBox || watched == m_adapterBox) && event->type() == QEvent::FocusOut) {
        onRelayAddressLeft();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::onLanguageChosen(int index) {
    // The relay box is read before the change so that its placeholder can be shown in the new
    // language.
    const RelayBox relay = relayBox();
    const LanguageChangeOutcome outcome =
        ChangeLanguage(index, FromQt(m_delayButton->text()), m_languages, m_controls.components(),
                       commandFileTexts(), m_catalogue, m_table.grid);
    m_language = outcome.language;
    ApplyPropertyChanges(*this, outcome.changes);
    m_texts = outcome.mainWindowTexts;
    showRelayBox(RelayBoxInLanguage(relay, m_languages, m_texts.item(item_key::kCustomized)));
    m_delayButton->setText(ToQt(outcome.delayCaption));
    m_statusLabel->setText(ToQt(outcome.statusText));
    setWindowTitle(ToQt(outcome.windowCaption));
    // The adapter list's last entry is the all-cards entry, so only that one is renamed.
    if (!m_adapterSelector.items.empty()) {
        m_adapterSelector.items.back() = outcome.allNetCard;
        m_adapterBox->setItemText(m_adapterBox->count() - 1, ToQt(outcome.allNetCard));
    }
    m_projectBox->setCurrentText(ToQt(outcome.projectFilter));
    // The panel is laid out again because the new captions can change the widths it needs.
    layOutPanel();
    showGrid();
    m_grid->applyColumnShares(m_shares);
}

void TMainForm::onProjectChanged() {
    const std::string project = FromQt(m_projectBox->currentText());
    m_upnpCheck->setVisible(UpnpSearchVisible(project));
    m_onvifCheck->setVisible(ProjectIncludesOnvif(project));
}

void TMainForm::showGrid() {
    m_grid->gridModel().reload();
    m_grid->horizontalHeader()->viewport()->update();
}

OperatorDialogs TMainForm::dialogs() {
    // A sign-in sink from the options wins; otherwise each sign-in builds its own sign-in form in
    // the current language.
    SignInSink signIn = m_options.signIn;
    if (!signIn) {
        signIn = [this](QWidget* owner, const SignInRequest& request) {
            TSignInForm form(m_languages, m_language, m_texts, m_options.messageBoxes, owner);
            return form.ask(request);
        };
    }
    return {m_options.messageBoxes, m_options.questions, signIn};
}

SetupRoute TMainForm::setupRoute() const {
    // Derived afresh from the current search request each time, so it follows the panel's current
    // settings.
    return SetupRouteOf(searchRequest());
}

void TMainForm::showBox(BoxIcon icon, int titleKey, const std::string& text) {
    m_options.messageBoxes(this, icon, ToQt(m_texts.item(titleKey)), ToQt(text));
}

}  // namespace nodequest::gui
