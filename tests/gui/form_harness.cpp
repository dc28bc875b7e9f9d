#include "gui/form_harness.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <sstream>

#include "integration/loopback_helpers.h"
#include "sim/fleet_generator.h"
#include "support/test_system.h"
#include "ui/settings_file.h"

namespace nodequest::gui::testing {

std::vector<UpnpEntry> HeldUpnpFinder::findRootDevices() {
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_held; });
    return m_entries;
}

void HeldUpnpFinder::release() {
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_released.notify_all();
}

UpnpEntry AxisEntry(const std::string& address) {
    UpnpEntry entry;
    entry.text(kUpnpManufacturerName) = "AXIS";
    entry.text(kUpnpDescription) = "Axis lobby camera";
    entry.text(kUpnpFriendlyName) = "AXIS M3045";
    entry.text(kUpnpPresentationUrl) = "http://" + address + "/";
    entry.text(kUpnpUniqueDeviceName) = "uuid:axis-" + address;
    return entry;
}

FormHarness::FormHarness()
    : folder(std::filesystem::temp_directory_path() /
             ("nodequest-gui-" + std::to_string(test::ProcessNumber()) + "-" + std::to_string(std::rand()))),
      adapterAddress(nodequest::testing::NextLoopbackAddress()),
      upnpFinder(std::make_shared<HeldUpnpFinder>(std::vector<UpnpEntry>{})) {
    std::filesystem::create_directories(folder);
}

FormHarness::~FormHarness() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

MainFormOptions FormHarness::options() {
    MainFormOptions options;
    options.settingsFolder = folder / "settings";
    options.commandFile = folder / "NodequestGetConfig.txt";
    options.exportFolder = folder;
    const std::string address = adapterAddress;
    options.adapterQuery = [address] {
        AdapterQuery query;
        PlatformAdapter adapter;
        adapter.name = "test0";
        adapter.type = kAdapterEthernet;
        adapter.addresses.push_back({address, "255.0.0.0"});
        query.adapters.push_back(adapter);
        return query;
    };
    options.upnpFinder = upnpFinder;
    options.relayPause = std::chrono::milliseconds(50);
    options.messageBoxes = [this](QWidget*, BoxIcon, const QString& title, const QString& text) {
        boxes.push_back({title, text});
    };
    options.questions = [this](QWidget*, BoxIcon, const QString& title, const QString& text) {
        boxes.push_back({title, text, true});
        if (questionAnswers.empty()) {
            return true;
        }
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    };
    options.signIn = [this](QWidget*, const SignInRequest& request) {
        signInRequests.push_back(request);
        if (signInAnswers.empty()) {
            return SignInAnswer{true, request.id, request.password, request.remember};
        }
        const SignInAnswer answer = signInAnswers.front();
        signInAnswers.pop_front();
        return answer;
    };
    options.saveFile = [this](QWidget*, const QString&, const QString& proposedPath, const QString&) {
        saveProposals.push_back(proposedPath);
        if (saveAnswers.empty()) {
            return proposedPath;
        }
        const QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    };
    options.openAddress = [this](const QString& address) {
        opened.push_back(address);
        return browserAvailable;
    };
    return options;
}

std::unique_ptr<TMainForm> FormHarness::open() {
    return open(options());
}

std::unique_ptr<TMainForm> FormHarness::open(MainFormOptions options) {
    auto form = std::make_unique<TMainForm>(std::move(options));
    form->show();
    return form;
}

void FormHarness::chooseRelay(TMainForm& form, const std::string& protocol, const std::string& relay) {
    QTest::mouseClick(&child<QRadioButton>(form, "RadioButton2"), Qt::LeftButton);
    child<QComboBox>(form, "ComboBox1").setCurrentText(QString::fromStdString(relay));
    child<QComboBox>(form, "ComboBox2").setCurrentText(QString::fromStdString(protocol));
    auto& delay = child<QPushButton>(form, "Button3");
    while (!delay.text().startsWith("Short")) {
        QTest::mouseClick(&delay, Qt::LeftButton);
    }
}

bool FormHarness::search(TMainForm& form) {
    QSignalSpy finished(&form, &TMainForm::searchFinished);
    QTest::mouseClick(&child<QPushButton>(form, "Button1"), Qt::LeftButton);
    return finished.wait(15000);
}

void FormHarness::clickRow(TMainForm& form, int row, Qt::KeyboardModifiers modifiers) {
    DeviceGrid& grid = form.grid();
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
}

Settings FormHarness::savedSettings() const {
    std::ifstream file(folder / "settings" / std::string(kSettingsFileName));
    std::ostringstream text;
    text << file.rdbuf();
    Settings settings;
    Log log;
    ReadSettingsText(text.str(), settings, log);
    return settings;
}

std::vector<int> FormHarness::selectedRows(const TMainForm& form) {
    std::vector<int> rows;
    for (const tRowSelected& entry : form.selection().selected()) {
        rows.push_back(entry.row);
    }
    return rows;
}

sim::Fleet TestFleet(int count) {
    sim::Fleet fleet = sim::GenerateFleet(count, "10.40.0.2");
    setField(fleet.devices.front().record.name, "DVR-Lobby");
    return fleet;
}

WebFleet::WebFleet(std::vector<sim::CgiDeviceConfig> configs)
    : m_relay(nodequest::testing::NextLoopbackAddress()) {
    m_fleet = sim::GenerateFleet(static_cast<int>(configs.size()), "10.41.0.2");
    for (std::size_t device = 0; device < configs.size(); ++device) {
        const std::string address = nodequest::testing::NextLoopbackAddress();
        configs[device].address = address;
        m_servers.push_back(std::make_unique<sim::CgiServer>(configs[device]));
        if (!m_servers.back()->start()) {
            throw std::runtime_error("a simulated web server could not listen on " + address);
        }
        tComUnitInfo& record = m_fleet.devices[device].record;
        setField(record.ip, address);
        setField(record.trigger_port, std::to_string(m_servers.back()->port()));
        setField(record.proj, device == 0 ? "DVR" : "IPCAM");
    }
    m_relayServer = std::make_unique<sim::RelayTcpServer>(m_fleet, m_log);
    if (!m_relayServer->start(m_relay)) {
        throw std::runtime_error("the simulated relay could not listen on " + m_relay);
    }
}

bool WebFleet::list(TMainForm& form) {
    FormHarness::chooseRelay(form, "TCP", m_relay);
    return FormHarness::search(form) && form.deviceTable().devices.size() == m_servers.size();
}

int WebFleet::rowOf(const TMainForm& form, std::size_t device) const {
    const GridModel& grid = form.deviceTable().grid;
    const std::string mac(fieldText(m_fleet.devices[device].record.mac));
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(kColMac, row) == mac) {
            return row;
        }
    }
    return -1;
}

sim::CgiServer& WebFleet::serverOfRow(const TMainForm& form, int row) {
    const std::string& ip = form.deviceTable().grid.cell(kColIp, row);
    for (const auto& server : m_servers) {
        if (server->config().address == ip) {
            return *server;
        }
    }
    throw std::runtime_error("no device at " + ip);
}

}  // namespace nodequest::gui::testing
