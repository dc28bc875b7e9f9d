// Saves pictures of the main window and of each dialog in every language, after a search of a simulated
// fleet behind a TCP relay on loopback. Run under a display server (scripts/screenshots).
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "deviceops/upload_texts.h"
#include "gui/form_info.h"
#include "gui/group_ip_setup_form.h"
#include "gui/main_form.h"
#include "gui/net_form.h"
#include "gui/progress_bar_form.h"
#include "gui/sign_in_form.h"
#include "gui/software_upgrade_form.h"
#include "gui/upnp_detail_form.h"
#include "netconfig/single_setup.h"
#include "screenshots/mixed_site.h"
#include "screenshots/screenshot_capture.h"
#include "sim/fleet_generator.h"
#include "sim/relay_tcp_server.h"
#include "ui/language_change.h"

using namespace nodequest;
using namespace nodequest::gui;

namespace {

constexpr const char* kRelayAddress = "127.0.0.77";
constexpr const char* kTroubledRelayAddress = "127.0.0.78";

// The demo fleet with what a site gets wrong: an address twice, a gateway elsewhere, a broken netmask,
// a cloned MAC, and a device that has gone since the first search.
sim::Fleet troubledFleet(const sim::Fleet& fleet) {
    sim::Fleet troubled = fleet;
    setField(troubled.devices[3].record.ip, fieldText(fleet.devices[2].record.ip));
    setField(troubled.devices[5].record.gateway, "192.168.99.1");
    setField(troubled.devices[8].record.netmask, "255.255.0.255");
    setField(troubled.devices[11].record.mac, fieldText(fleet.devices[10].record.mac));
    setField(troubled.devices[7].record.name, "Gate-North");
    troubled.devices.erase(troubled.devices.begin() + 14);
    return troubled;
}

using screenshots::Save;

void selectLanguage(TMainForm& form, int index) {
    form.findChild<QComboBox*>("ComboBox4")->setCurrentIndex(index);
    form.onLanguageChosen(index);
}

bool searchFleet(TMainForm& form, const char* relay = kRelayAddress) {
    form.findChild<QRadioButton*>("RadioButton2")->click();
    form.findChild<QComboBox*>("ComboBox1")->setCurrentText(relay);
    form.findChild<QComboBox*>("ComboBox2")->setCurrentText("TCP");
    QEventLoop loop;
    QObject::connect(&form, &TMainForm::searchFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    form.onSearch();
    loop.exec();
    return form.deviceTable().devices.size() > 1;
}

bool saveUpgradeDialogs(TMainForm& form, const std::filesystem::path& folder, const LanguageData& languages,
                        const std::string& language, const std::string& suffix) {
    std::vector<UpgradeTarget> targets;
    for (const tComUnitInfo& record : form.deviceTable().devices) {
        targets.push_back({std::string(fieldText(record.ip)), std::string(fieldText(record.trigger_port))});
    }
    targets.resize(9);
    TSoftwareUpgradeForm one(form, UploadKind::Firmware, {}, &form);
    one.setOneDevice(targets.front());
    bool saved = Save(one, folder, "software_upgrade_one_" + suffix);
    TSoftwareUpgradeForm several(form, UploadKind::Configuration, {}, &form);
    several.setSelectedList(targets);
    saved &= Save(several, folder, "config_upload_several_" + suffix);
    TProgressBarForm progress(languages, language, &form);
    progress.bar->setValue(40);
    progress.statusLabel->setText(QString::fromStdString(LookupIn(form.texts())(upload_text::kUploading)));
    saved &= Save(progress, folder, "progress_bar_" + suffix);
    return saved;
}

// Batch Network Setup after "Load plan..." with a plan for the six devices it lists.
bool saveLoadedPlan(TMainForm& form, const std::filesystem::path& folder) {
    const std::vector<tComUnitInfo>& devices = form.deviceTable().devices;
    const std::filesystem::path plan = folder / "site_plan.csv";
    {
        std::ofstream file(plan);
        file << "MAC;IP;Netmask;Gateway;DNS;Label\n";
        for (int index = 0; index < 6; ++index) {
            file << fieldText(devices[index].mac) << ";192.168.30." << 21 + index
                 << ";255.255.255.0;192.168.30.1;192.168.30.1;Camera " << index + 1 << "\n";
        }
    }
    TGroupIpSetupForm batch(form, std::vector<tComUnitInfo>(devices.begin(), devices.begin() + 6));
    const bool loaded = batch.loadPlan(plan.string());
    std::filesystem::remove(plan);
    return loaded && Save(batch, folder, "batch_network_setup_plan_en");
}

bool saveDialogs(TMainForm& form, const std::filesystem::path& folder, const std::string& language,
                 const std::string& suffix) {
    LanguageData languages;
    languages.loadBuiltin();
    bool saved = true;
    TFormInfo info(form.deviceTable().devices.front(), languages, language, form.texts(), &form);
    saved &= Save(info, folder, "detail_info_" + suffix);
    UpnpEntry entry;
    for (std::size_t text = 0; text < kUpnpTextCount; ++text) {
        entry.texts[text] = std::string(kUpnpTextLabels[text]) + " of the lobby camera";
    }
    TForm1 upnp(entry, languages, language, form.texts(), &form);
    saved &= Save(upnp, folder, "upnp_detail_" + suffix);
    TSignInForm signIn(languages, language, form.texts(), ModalMessageBoxes(), &form);
    SignInRequest request = PrefilledSignIn(false, "", "", LookupIn(form.texts()));
    request.server = std::string(fieldText(form.deviceTable().devices.front().ip));
    // The dialog is modal while it asks: the picture is taken, then the question withdrawn.
    QTimer::singleShot(0, &signIn, [&] {
        saved &= Save(signIn, folder, "sign_in_" + suffix);
        signIn.reject();
    });
    signIn.ask(request);
    // The setup dialogs take the window's language.
    const std::vector<tComUnitInfo>& devices = form.deviceTable().devices;
    TNetForm network(form, devices.front());
    saved &= Save(network, folder, "network_setup_" + suffix);
    TGroupIpSetupForm batch(form, std::vector<tComUnitInfo>(devices.begin(), devices.begin() + 6));
    saved &= Save(batch, folder, "batch_network_setup_" + suffix);
    if (suffix == "en") {
        saved &= saveLoadedPlan(form, folder);
    }
    return saved && saveUpgradeDialogs(form, folder, languages, language, suffix);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const std::filesystem::path folder = argc > 1 ? argv[1] : "build/screenshots";
    std::filesystem::create_directories(folder);
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "nodequest-screenshots";
    std::filesystem::remove_all(settings);

    sim::Fleet fleet = sim::GenerateFleet(24, "192.168.10.20");
    Log simLog;
    sim::RelayTcpServer relay(fleet, simLog);
    if (!relay.start(kRelayAddress)) {
        std::cerr << "the simulated relay could not listen on " << kRelayAddress << '\n';
        return 1;
    }
    MainFormOptions options;
    options.settingsFolder = settings;
    options.relayPause = std::chrono::milliseconds(100);
    // The handover report goes beside the pictures without asking (scripts/screenshots renders it).
    options.exportFolder = folder;
    options.saveFile = [](QWidget*, const QString&, const QString& proposed, const QString&) {
        return proposed;
    };
    options.messageBoxes = [](QWidget*, BoxIcon, const QString&, const QString&) {};
    TMainForm form(options);
    form.show();
    if (!searchFleet(form)) {
        std::cerr << "the search found no devices\n";
        return 1;
    }
    bool saved = true;
    // In the language box's order; the suffixes are the languages' ISO 639-1 codes.
    const char* suffixes[] = {"en", "zh", "fr", "pt", "de"};
    for (int index = 0; index < static_cast<int>(std::size(suffixes)); ++index) {
        selectLanguage(form, index);
        saved &= Save(form, folder, std::string("main_window_") + suffixes[index]);
        saved &= saveDialogs(form, folder, std::string(LanguageForIndex(index)), suffixes[index]);
    }
    selectLanguage(form, 0);
    form.resize(1280, 720);
    saved &= Save(form, folder, "main_window_wide_en");
    const sim::Fleet troubled = troubledFleet(fleet);
    sim::RelayTcpServer troubledRelay(troubled, simLog);
    if (!troubledRelay.start(kTroubledRelayAddress) || !searchFleet(form, kTroubledRelayAddress)) {
        std::cerr << "the troubled fleet could not be searched\n";
        return 1;
    }
    saved &= Save(form, folder, "problems_en");
    form.onExportReport();
    saved &= screenshots::SaveMixedSite(folder, settings / "mixed");
    std::filesystem::remove_all(settings);
    return saved ? 0 : 1;
}
