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
constexpr int kPanelHeight = 79;
constexpr int kGridTop = kPanelHeight + 3;
constexpr int kGridMargin = 4;
constexpr int kPanelMargin = 6;
constexpr int kMinimumGridHeight = 120;

std::shared_ptr<UpnpDeviceFinder> defaultFinder(Log& log) {
    return std::make_shared<SsdpDeviceFinder>(SsdpSearchOptions{}, std::make_shared<HttpDescriptionFetcher>(),
                                              log);
}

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
      m_upnp(m_options.upnpFinder ? m_options.upnpFinder : defaultFinder(m_log)) {
    setObjectName("MainForm");
    setWindowTitle("Nodequest");
    resize(kDesignWidth, kDesignHeight);
    createControls();
    m_languages.loadBuiltin();
    const LanguageIds languageIds = HostLanguageIds();
    m_log.printf("LanguageID[%x]\n", languageIds.system);
    m_log.printf("User LanguageID[%x]\n", languageIds.user);
    m_log.printf("AAA UI LanguageID[%x]\n", languageIds.userInterface);
    ApplyPropertyChanges(*this, MainWindowLanguage(m_languages, m_language, components()));
    m_catalogue.fill(m_languages, m_language);
    m_texts = m_catalogue;
    FormCreate();
}

TMainForm::~TMainForm() {
    // Hiding the controls on the way out must not run handlers on a half-destroyed window.
    for (QObject* watched : {static_cast<QObject*>(RadioButton1), static_cast<QObject*>(ComboBox1),
                             static_cast<QObject*>(ComboBox3)}) {
        watched->removeEventFilter(this);
    }
    m_search.wait();
    m_deviceOperation.reset();
    if (m_upnpResults.joinable()) {
        m_upnpResults.join();
    }
    // The grid reads the device table, a member that is gone once the base destructor deletes children.
    delete takeCentralWidget();
}

void TMainForm::createControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Panel1 = place<QFrame>(central, "Panel1", {0, 0, kDesignWidth, kPanelHeight});
    Label1 = place<QLabel>(Panel1, "Label1", {736, 54, 146, 20}, "0 device(s) found!");
    GroupBox1 = place<QGroupBox>(Panel1, "GroupBox1", {6, 2, 350, 74}, "Search Method");
    RadioButton1 = place<QRadioButton>(GroupBox1, "RadioButton1", {8, 20, 132, 22}, "Local Broadcast");
    RadioButton2 = place<QRadioButton>(GroupBox1, "RadioButton2", {8, 46, 132, 22}, "IP Relay");
    RadioButton1->setChecked(true);
    ComboBox1 = place<QComboBox>(GroupBox1, "ComboBox1", {142, 46, 120, 22});
    ComboBox1->setEditable(true);
    ComboBox2 = place<QComboBox>(GroupBox1, "ComboBox2", {266, 46, 80, 22});
    ComboBox2->setEditable(true);
    for (const std::string_view protocol : kRelayProtocols) {
        ComboBox2->addItem(ToQt(std::string(protocol)));
    }
    ComboBox3 = place<QComboBox>(GroupBox1, "ComboBox3", {142, 20, 202, 22});
    ComboBox3->setEditable(true);
    GroupBox2 = place<QGroupBox>(Panel1, "GroupBox2", {362, 2, 150, 74}, "Project Filter");
    Proj = place<QComboBox>(GroupBox2, "Proj", {8, 32, 134, 22});
    GroupBox2->hide();
    GroupBox4 = place<QGroupBox>(Panel1, "GroupBox4", {362, 2, 150, 74}, "Language");
    ComboBox4 = place<QComboBox>(GroupBox4, "ComboBox4", {8, 32, 134, 22});
    for (const std::string_view name : kLanguageOwnNames) {
        ComboBox4->addItem(ToQt(std::string(name)));
    }
    GroupBox3 = place<QGroupBox>(Panel1, "GroupBox3", {518, 2, 88, 74}, "Delay Time");
    Button3 = place<QPushButton>(GroupBox3, "Button3", {8, 30, 72, 28}, "Middle");
    Button1 = place<QPushButton>(Panel1, "Button1", {612, 8, 90, 40}, "Nodequest");
    CheckBox1 = place<QCheckBox>(Panel1, "CheckBox1", {612, 54, 122, 20}, "UPnP Search");
    Button2 = place<QPushButton>(Panel1, "Button2", {708, 8, 174, 40}, "Get FW Ver.");
    Button2->setEnabled(false);
    StringGrid1 = new DeviceGrid(
        {&m_table, &m_selection, &m_log, &m_startupFlag, &m_foundFlag, &m_operationRunning, &m_compareTexts},
        central);
    StringGrid1->setObjectName("StringGrid1");
    Memo1 = place<QPlainTextEdit>(central, "Memo1", {0, 500, 400, 89});
    Memo1->hide();
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        place<QLineEdit>(central, name, {0, 0, 10, 10})->hide();
    }
    place<QWidget>(central, "CppWebBrowser1", {-1000, -1000, 10, 10});
    createMenu();

    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TMainForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TMainForm::RadioButton2Click);
    connect(ComboBox4, &QComboBox::activated, this, &TMainForm::ComboBox4Change);
    connect(Proj, &QComboBox::currentTextChanged, this, &TMainForm::ProjChange);
    connect(StringGrid1, &DeviceGrid::browseRequested, this, &TMainForm::Browser1Click);
    connect(StringGrid1, &DeviceGrid::menuRequested, this, [this](const QPoint& position) {
        PopupMenu1Popup();
        PopupMenu1->popup(position);
    });
    RadioButton1->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    ComboBox3->installEventFilter(this);
}

void TMainForm::createMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const auto item = [this](const char* name, const char* caption) {
        auto* action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    Info1 = item("Info1", "Detail Info.");
    Browser1 = item("Browser1", "Browse");
    NetworkSetup1 = item("NetworkSetup1", "Network Setup");
    SoftwareUpgrade1 = item("SoftwareUpgrade1", "Software Upgrade");
    SoftwareUpgrade1->setVisible(false);
    ConfigFileUpload1 = item("ConfigFileUpload1", "Config File Upload");
    RestartDevice1 = item("RestartDevice1", "Restart Device");
    FactoryDefault1 = item("FactoryDefault1", "Factory Default");
    GetConfig1 = item("GetConfig1", "Get Config");
    GetConfig1->setVisible(false);
    E1 = item("E1", "Export .csv file");
    connect(Info1, &QAction::triggered, this, &TMainForm::Info1Click);
    connect(Browser1, &QAction::triggered, this, &TMainForm::Browser1Click);
    connect(E1, &QAction::triggered, this, &TMainForm::E1Click);
    connect(NetworkSetup1, &QAction::triggered, this, &TMainForm::NetworkSetup1Click);
    connect(RestartDevice1, &QAction::triggered, this, &TMainForm::RestartDevice1Click);
    connect(FactoryDefault1, &QAction::triggered, this, &TMainForm::FactoryDefault1Click);
    connect(GetConfig1, &QAction::triggered, this, &TMainForm::GetConfig1Click);
    connect(SoftwareUpgrade1, &QAction::triggered, this, &TMainForm::SoftwareUpgrade1Click);
    connect(ConfigFileUpload1, &QAction::triggered, this, &TMainForm::ConfigFileUpload1Click);
}

std::vector<WindowComponent> TMainForm::components() const {
    using K = ComponentKind;
    return {{"Panel1", K::Other},
            {"Label1", K::Label},
            {"GroupBox1", K::GroupBox},
            {"RadioButton1", K::RadioButton},
            {"RadioButton2", K::RadioButton},
            {"ComboBox1", K::ComboBox},
            {"ComboBox2", K::ComboBox},
            {"ComboBox3", K::ComboBox},
            {"GroupBox2", K::GroupBox},
            {"Proj", K::ComboBox},
            {"GroupBox4", K::GroupBox},
            {"ComboBox4", K::ComboBox},
            {"Button1", K::Button},
            {"CheckBox1", K::CheckBox},
            {"GroupBox3", K::GroupBox},
            {"Button3", K::Button},
            {"Button2", K::Button},
            {"StringGrid1", K::StringGrid},
            {"Memo1", K::Memo},
            {"Edit1", K::Other},
            {"Edit2", K::Other},
            {"Edit3", K::Other},
            {"Edit4", K::Other},
            {"CppWebBrowser1", K::Other},
            {"PopupMenu1", K::Other},
            {"Info1", K::MenuItem},
            {"Browser1", K::MenuItem},
            {"NetworkSetup1", K::MenuItem},
            {"SoftwareUpgrade1", K::MenuItem},
            {"ConfigFileUpload1", K::MenuItem},
            {"RestartDevice1", K::MenuItem},
            {"FactoryDefault1", K::MenuItem},
            {"GetConfig1", K::MenuItem},
            {"E1", K::MenuItem}};
}

void TMainForm::FormCreate() {
    StartSockets(m_log);
    readCommandFile();
    WriteTitles(m_table.grid, m_columns.titles);
    const MethodBoxes boxes = BoxesForMethod(!RadioButton1->isChecked());
    ComboBox1->setEnabled(boxes.relayBoxEnabled);
    ComboBox2->setEnabled(boxes.protocolBoxEnabled);
    ComboBox3->setEnabled(boxes.adapterSelectorEnabled);
    setWindowTitle(windowTitle().trimmed() + " - " NODEQUEST_VERSION);
    const std::vector<int> widths =
        DesignColumnWidths(m_columns.commandFileMode, static_cast<int>(m_columns.sectionNames.size()));
    m_shares = ColumnShares(widths, m_log);
    showGrid();
    for (std::size_t column = 0; column < widths.size(); ++column) {
        StringGrid1->setColumnWidth(static_cast<int>(column), widths[column]);
    }
    const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    const std::filesystem::path folder =
        m_options.settingsFolder.empty() ? SettingsFolder(environment) : m_options.settingsFolder;
    InitCfg(folder, m_settings, m_log);
    applySettings();
    StartAdapters(m_options.adapterQuery(), OsDescription(), m_catalogue.item(item_key::kAllNetCard),
                  m_adapters, m_adapterSelector, m_log);
    fillAdapterSelector();
    layOutPanel();
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    m_windowReady = true;
}

void TMainForm::readCommandFile() {
    const std::optional<CommandFileSummary> summary = readCommandFileSummary(m_options.commandFile);
    m_columns = StartupColumns(summary, m_catalogue);
    if (m_columns.errorMessage) {
        m_options.messageBoxes(nullptr, BoxIcon::None, ToQt(m_catalogue.item(item_key::kError)),
                               ToQt(*m_columns.errorMessage));
    }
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
        Button2->setText(ToQt(m_columns.buttonCaption));
    }
    m_texts = MainWindowTexts(m_catalogue, commandFileTexts());
}

CommandFileTexts TMainForm::commandFileTexts() const {
    return {m_columns.commandFileMode, m_columns.buttonCaption, m_columns.sectionNames};
}

void TMainForm::applySettings() {
    RadioButton1->setChecked(m_settings.localBroadcast);
    RadioButton2->setChecked(!m_settings.localBroadcast);
    const MethodBoxes boxes = BoxesForMethod(!m_settings.localBroadcast);
    ComboBox1->setEnabled(boxes.relayBoxEnabled);
    ComboBox2->setEnabled(boxes.protocolBoxEnabled);
    ComboBox3->setEnabled(boxes.adapterSelectorEnabled);
    ComboBox1->setCurrentIndex(0);
    if (!m_settings.relayText.empty() && !IsRelayPlaceholder(m_languages, m_settings.relayText)) {
        RelayBox relay = relayBox();
        relay.text = m_settings.relayText;
        nodequest::ComboBox1Exit(relay);
        showRelayBox(relay);
    }
    ComboBox2->setCurrentText(ToQt(m_settings.protocol));
    Proj->setCurrentText(ToQt(m_settings.projectType));
    CheckBox1->setChecked(m_settings.upnpSearch);
    m_selection.setSortColumn(m_settings.sortColumn);
    Button3->setText(ToQt(DelayCaption(m_settings.delay, m_texts)));
    if (m_settings.languageIndex > 0 && m_settings.languageIndex < ComboBox4->count()) {
        ComboBox4->setCurrentIndex(m_settings.languageIndex);
        ComboBox4Change(m_settings.languageIndex);
    } else {
        ComboBox4->setCurrentIndex(0);
    }
}

// The controls right of the language box keep their design sizes, each widened as far as its caption in
// the language in force needs, and the window is never narrower than they reach: the search button and the
// status stay in view whatever the operator does with the window.
void TMainForm::layOutPanel() {
    const int delayTitleWidth = GroupBox3->fontMetrics().horizontalAdvance(GroupBox3->title().trimmed());
    const int delayWidth = std::max(88, delayTitleWidth + 16);
    GroupBox3->setGeometry(518, 2, delayWidth, 74);
    const int searchLeft = GroupBox3->geometry().right() + 7;
    const int searchWidth = std::max(90, Button1->sizeHint().width());
    const int upnpWidth = std::max(122, CheckBox1->sizeHint().width());
    Button1->setGeometry(searchLeft, 8, searchWidth, 40);
    CheckBox1->setGeometry(searchLeft, 54, upnpWidth, 20);
    Button2->setGeometry(searchLeft + searchWidth + 6, 8, std::max(174, Button2->sizeHint().width()), 40);
    // Room for the longest status a search may write, a four-digit count.
    const QString longestStatus = ToQt("9999 " + m_texts.item(item_key::kDevicesFound));
    const int statusWidth = std::max(146, Label1->fontMetrics().horizontalAdvance(longestStatus) + 4);
    Label1->setGeometry(searchLeft + upnpWidth + 2, 54, statusWidth, 20);
    int right = 0;
    for (const QWidget* control : Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden()) {
            right = std::max(right, control->geometry().right() + 1);
        }
    }
    setMinimumSize(right + kPanelMargin, kGridTop + kMinimumGridHeight);
}

void TMainForm::fillAdapterSelector() {
    const QSignalBlocker blocker(ComboBox3);
    ComboBox3->clear();
    for (const std::string& item : m_adapterSelector.items) {
        ComboBox3->addItem(ToQt(item));
    }
    ComboBox3->setCurrentIndex(m_adapterSelector.selectedIndex);
    ComboBox3->show();
}

Settings TMainForm::currentSettings() const {
    Settings settings = m_settings;
    settings.localBroadcast = RadioButton1->isChecked();
    // Stored language-independent, so that no language's placeholder is ever taken for an address.
    settings.relayOnFirstEntry = IsRelayPlaceholder(m_languages, FromQt(ComboBox1->currentText()));
    settings.relayText = settings.relayOnFirstEntry ? std::string(kRelayPlaceholder) : FromQt(ComboBox1->currentText());
    settings.protocol = FromQt(ComboBox2->currentText());
    settings.projectType = FromQt(Proj->currentText());
    settings.upnpSearch = CheckBox1->isChecked();
    settings.sortColumn = m_selection.sortColumn();
    settings.languageIndex = ComboBox4->currentIndex();
    settings.delay = DelayFromCaption(FromQt(Button3->text()), m_texts);
    return settings;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    SetCfg(m_options.settingsFolder.empty() ? SettingsFolder(environment) : m_options.settingsFolder,
           currentSettings());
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
    Panel1->setGeometry(0, 0, client.width(), kPanelHeight);
    StringGrid1->setGeometry(kGridMargin, kGridTop, client.width() - 2 * kGridMargin,
                             client.height() - kGridTop - kGridMargin);
    StringGrid1->applyColumnShares(m_shares);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RadioButton1 && event->type() == QEvent::MouseButtonDblClick) {
        RadioButton1DblClick();
        return true;
    }
    if ((watched == ComboBox1 || watched == ComboBox3) && event->type() == QEvent::FocusOut) {
        ComboBox1Exit();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ComboBox4Change(int index) {
    const RelayBox relay = relayBox();
    const LanguageChangeOutcome outcome =
        ChangeLanguage(index, FromQt(Button3->text()), m_languages, components(), commandFileTexts(),
                       m_catalogue, m_table.grid);
    m_language = outcome.language;
    ApplyPropertyChanges(*this, outcome.changes);
    m_texts = outcome.mainWindowTexts;
    showRelayBox(RelayBoxInLanguage(relay, m_languages, m_texts.item(item_key::kCustomized)));
    Button3->setText(ToQt(outcome.delayCaption));
    Label1->setText(ToQt(outcome.statusText));
    setWindowTitle(ToQt(outcome.windowCaption));
    if (!m_adapterSelector.items.empty()) {
        m_adapterSelector.items.back() = outcome.allNetCard;
        ComboBox3->setItemText(ComboBox3->count() - 1, ToQt(outcome.allNetCard));
    }
    Proj->setCurrentText(ToQt(outcome.projectFilter));
    layOutPanel();
    showGrid();
    StringGrid1->applyColumnShares(m_shares);
}

void TMainForm::ProjChange() {
    CheckBox1->setVisible(UpnpSearchVisible(FromQt(Proj->currentText())));
}

void TMainForm::showGrid() {
    StringGrid1->gridModel().reload();
    StringGrid1->horizontalHeader()->viewport()->update();
}

OperatorDialogs TMainForm::dialogs() {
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
    return SetupRouteOf(searchRequest());
}

void TMainForm::showBox(BoxIcon icon, int titleKey, const std::string& text) {
    m_options.messageBoxes(this, icon, ToQt(m_texts.item(titleKey)), ToQt(text));
}

}  // namespace nodequest::gui
