#include "screenshots/mixed_site.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <fstream>
#include <memory>

#include "gui/main_form.h"
#include "gui/onvif_detail_form.h"
#include "gui/software_upgrade_form.h"
#include "screenshots/screenshot_capture.h"
#include "sim/cgi_server.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "sim/onvif_device_services.h"
#include "sim/onvif_discovery_responder.h"
#include "sim/onvif_fleet.h"

namespace nodequest::screenshots {
namespace {

using namespace gui;
using namespace std::chrono_literals;

constexpr const char* kToolAddress = "127.0.0.80";
constexpr const char* kFamilyResponderAddress = "127.0.0.81";
constexpr int kFamilyCount = 6;
constexpr const char* kWantedVersion = "V3.2.0";

std::string loopbackAddress(int last) {
    return "127.0.0." + std::to_string(last);
}

// The family's devices, each with a web server on its own loopback address. One is already current, one
// keeps its old version, one refuses the file; the others restart into the new version.
struct FamilySite {
    sim::Fleet fleet = sim::GenerateFleet(kFamilyCount, "192.168.10.20");
    std::vector<std::unique_ptr<sim::CgiServer>> servers;

    bool start() {
        for (int device = 0; device < kFamilyCount; ++device) {
            sim::CgiDeviceConfig config;
            config.address = loopbackAddress(90 + device);
            config.firmware = device == 1 ? kWantedVersion : "V3.1." + std::to_string(device);
            config.reboot = {true, 400ms, {{"uImage", device == 3 ? config.firmware : kWantedVersion}}};
            if (device == 4) {
                config.uploadFault = sim::UploadFault::InvalidFile;
            }
            servers.push_back(std::make_unique<sim::CgiServer>(config));
            if (!servers.back()->start()) {
                return false;
            }
            tComUnitInfo& record = fleet.devices[static_cast<std::size_t>(device)].record;
            setField(record.ip, config.address);
            setField(record.trigger_port, std::to_string(servers.back()->port()));
            setField(record.gateway, "127.0.0.1");
        }
        return true;
    }
};

// Cameras of other makers, each answering WS-Discovery and serving its device information.
struct OnvifSite {
    std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(6, "127.0.0.100", 31);
    sim::OnvifDeviceServices services;
    std::unique_ptr<sim::OnvifDiscoveryResponder> responder;
    Log log;

    bool start() {
        for (std::size_t index = 0; index < cameras.size(); ++index) {
            cameras[index].address = loopbackAddress(100 + static_cast<int>(index));
            // One sign-in for the whole site, as installers set it; the last camera was changed on site.
            cameras[index].user = "Admin";
            cameras[index].password = index + 1 < cameras.size() ? "9317" : "changed-on-site";
            cameras[index].xaddrs.clear();  // each advertises its own address
            // Clocks as a site has them before handover: most off by minutes or hours, one that keeps its
            // own.
            cameras[index].clockOffsetSeconds = static_cast<std::int64_t>(index) * 1800 - 3 * 1800 + 7;
            cameras[index].ignoresTimeSet = index == 1;
            cameras[index].brokenSnapshot = index == 3 ? "html" : "";
        }
        std::string error;
        if (!services.start(cameras, error)) {
            return false;
        }
        responder = std::make_unique<sim::OnvifDiscoveryResponder>(cameras,
                                                                   sim::OnvifResponderOptions{0, false}, log);
        return responder->start();
    }
};

MainFormOptions siteOptions(const std::filesystem::path& settings, const std::filesystem::path& folder,
                            const OnvifSite& onvif) {
    MainFormOptions options;
    options.settingsFolder = settings;
    options.adapterQuery = [] {
        AdapterQuery query;
        PlatformAdapter adapter;
        adapter.name = "site0";
        adapter.type = kAdapterEthernet;
        adapter.addresses.push_back({kToolAddress, "255.0.0.0"});
        query.adapters.push_back(adapter);
        return query;
    };
    options.endpoints.broadcastAddress = kFamilyResponderAddress;
    options.onvifPort = onvif.responder->port();
    for (const sim::OnvifSimCamera& camera : onvif.cameras) {
        options.onvifTargets.push_back(camera.address);
    }
    options.messageBoxes = [](QWidget*, BoxIcon, const QString&, const QString&) {};
    options.questions = [](QWidget*, BoxIcon, const QString&, const QString&) { return true; };
    options.signIn = [](QWidget*, const SignInRequest&) {
        return SignInAnswer{true, "Admin", "9317", false};
    };
    options.versionPoll = 200ms;
    options.rebootTimeout = 4s;
    options.chooseClock = [](QWidget*) {
        return std::optional<ClockSetting>(
            ClockSetting{ClockSetting::Source::ThisComputer, {}, std::string("CET-1CEST,M3.5.0,M10.5.0/3")});
    };
    options.choosePasswordChange = [settings](QWidget*, const std::string& user) {
        return std::optional<PasswordChange>(
            PasswordChange{user, std::nullopt, settings / "camera-passwords.csv"});
    };
    options.saveFile = [folder](QWidget*, const QString&, const QString&, const QString&) {
        return QString::fromStdString((folder / "camera-site-report.html").string());
    };
    return options;
}

// A plain click on the row, with the modifier keys given, as the operator selects rows.
void clickRow(TMainForm& form, int row, Qt::KeyboardModifiers modifiers) {
    DeviceGrid& grid = form.grid();
    const QPoint at = grid.visualRect(grid.model()->index(row - 1, 1)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(grid.viewport(), &event);
    }
}

template <typename Sender, typename Signal>
bool waitFor(Sender& sender, Signal signal, std::chrono::milliseconds limit) {
    QEventLoop loop;
    bool arrived = false;
    QObject::connect(&sender, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return arrived;
}

bool searchAndReadVersions(TMainForm& form) {
    form.findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    auto* delay = form.findChild<QPushButton*>("Button3");
    while (!delay->text().startsWith("Short")) {
        delay->click();
    }
    form.onSearch();
    if (!waitFor(form, &TMainForm::searchFinished, 20s)) {
        return false;
    }
    form.onGetFirmwareVersions();
    return waitFor(form, &TMainForm::deviceOperationFinished, 30s);
}

bool saveRollout(TMainForm& form, const FamilySite& family, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "uImage";
    std::ofstream(file) << "firmware " << kWantedVersion;
    UpgradeDialogOptions options;
    options.chooseFile = [&](QWidget*, const QString&, const QString&) {
        return QString::fromStdString(file.string());
    };
    options.tick = 50ms;
    options.pollInterval = 200ms;
    options.rebootTimeout = 4s;
    std::vector<UpgradeTarget> targets;
    for (const auto& device : family.fleet.devices) {
        targets.push_back(
            {std::string(fieldText(device.record.ip)), std::string(fieldText(device.record.trigger_port))});
    }
    TSoftwareUpgradeForm dialog(form, UploadKind::Firmware, options, &form);
    dialog.setSelectedList(targets);
    dialog.show();
    dialog.onChooseFile();
    dialog.readBackBox->setChecked(true);
    dialog.wantedEdit->setText(kWantedVersion);
    dialog.onStart();
    const bool ended = waitFor(dialog, &TSoftwareUpgradeForm::checkEnded, 30s);
    std::filesystem::remove(file);
    return ended && Save(dialog, folder, "software_upgrade_rollout_en");
}

// Every camera's clock set, its picture taken and its password replaced, as at handover; then the grid
// with its picture column (main_window_snapshots_en) and the handover report (camera-site-report.html).
bool finishCameras(TMainForm& form, const std::filesystem::path& folder) {
    const GridModel& grid = form.deviceTable().grid;
    bool first = true;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(kColProj, row) == kOnvifProject) {
            clickRow(form, row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    form.onSetTime();
    if (!waitFor(form, &TMainForm::deviceOperationFinished, 30s)) {
        return false;
    }
    form.onShowSnapshots();
    if (!waitFor(form, &TMainForm::cameraJobFinished, 30s)) {
        return false;
    }
    const bool saved = Save(form, folder, "main_window_snapshots_en");
    form.onChangePassword();
    if (!waitFor(form, &TMainForm::cameraJobFinished, 30s)) {
        return false;
    }
    form.onExportReport();
    return saved;
}

}  // namespace

bool SaveMixedSite(const std::filesystem::path& folder, const std::filesystem::path& settings) {
    FamilySite family;
    OnvifSite onvif;
    Log simLog;
    if (!family.start() || !onvif.start()) {
        std::cerr << "the mixed site could not be started on loopback\n";
        return false;
    }
    sim::DiscoveryResponder responder(family.fleet, sim::ResponderOptions{kFamilyResponderAddress}, simLog);
    if (!responder.start()) {
        std::cerr << "the mixed site could not be started on loopback\n";
        return false;
    }
    TMainForm form(siteOptions(settings, folder, onvif));
    form.show();
    if (!searchAndReadVersions(form)) {
        std::cerr << "the mixed site's search or version read did not finish\n";
        return false;
    }
    bool saved = Save(form, folder, "main_window_onvif_en");
    TOnvifDetailForm detail(form.onvifRows().front(), form.languages(), form.language(), form.texts(), &form);
    saved &= Save(detail, folder, "onvif_detail_en");
    saved = saved && saveRollout(form, family, folder);
    if (!finishCameras(form, folder)) {
        std::cerr << "the cameras' clocks, pictures or passwords did not finish\n";
        return false;
    }
    return saved;
}

}  // namespace nodequest::screenshots
