// ONVIF cameras of any maker in the main window's grid: the "ONVIF" box, their rows and menu, their
// firmware read from the device service, and their detail dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "gui/form_harness.h"
#include "integration/loopback_helpers.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "sim/onvif_device_services.h"
#include "sim/onvif_discovery_responder.h"
#include "sim/onvif_fleet.h"
#include "support/file_text.h"
#include "support/test_system.h"
#include "ui/settings_file.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;

// Four of the family's devices answering the local search, and three simulated ONVIF cameras, each on its
// own loopback address with its own device service, probed unicast besides the multicast Probes.
class OnvifRows : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each camera's discovery socket is bound to its own loopback address on the one port.
        if (const std::string missing = test::MissingAbility(test::Ability::kInterfaceBinding);
            !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        std::vector<sim::OnvifSimCamera> all = sim::GenerateOnvifCameras(4, "127.0.0.1", 420);
        for (std::size_t index = 0; index < all.size(); ++index) {
            all[index].address = nodequest::testing::NextLoopbackAddress();
            all[index].firmware = "7.4." + std::to_string(index);
        }
        all[2].password = "changed";  // the sign-in the operator gives is refused here
        all[0].clockOffsetSeconds = 7200;
        all[1].clockOffsetSeconds = -300;
        all[1].ignoresTimeSet = true;
        all[1].brokenSnapshot = "html";
        // The last is the first family device answering ONVIF too: its device service is at that address.
        all[3].xaddrs =
            "http://" + std::string(fieldText(fleet.devices[0].record.ip)) + ":{port}/onvif/device_service";
        std::string error;
        ASSERT_TRUE(services.start(all, error)) << error;
        responder =
            std::make_unique<sim::OnvifDiscoveryResponder>(all, sim::OnvifResponderOptions{0, false}, simLog);
        ASSERT_TRUE(responder->start()) << responder->error();
        cameras.assign(all.begin(), all.begin() + 3);
        familyCamera = all[3];
        family =
            std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{familyAddress}, simLog);
        ASSERT_TRUE(family->start());
    }

    MainFormOptions options() {
        MainFormOptions options = harness.options();
        options.endpoints.broadcastAddress = familyAddress;
        options.onvifPort = responder->port();
        for (const sim::OnvifSimCamera& camera : cameras) {
            options.onvifTargets.push_back(camera.address);
        }
        options.onvifTargets.push_back(familyCamera.address);
        options.chooseClock = chooseClock;
        options.choosePasswordChange = choosePasswordChange;
        return options;
    }

    // Opens the window, ticks "ONVIF" as asked and searches with the short delay.
    void searchWithOnvif(bool onvif) {
        form = harness.open(options());
        FormHarness::child<QCheckBox>(*form, "CheckBox2").setChecked(onvif);
        auto& delay = FormHarness::child<QPushButton>(*form, "Button3");
        while (!delay.text().startsWith("Short")) {
            QTest::mouseClick(&delay, Qt::LeftButton);
        }
        ASSERT_TRUE(FormHarness::search(*form));
    }

    int rowOf(const sim::OnvifSimCamera& camera) const {
        const GridModel& grid = form->deviceTable().grid;
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (grid.cell(kColIp, row) == camera.address) {
                return row;
            }
        }
        return -1;
    }

    int familyRow() const {
        const GridModel& grid = form->deviceTable().grid;
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (grid.cell(kColProj, row) != "ONVIF") {
                return row;
            }
        }
        return -1;
    }

    std::string cell(int column, const sim::OnvifSimCamera& camera) const {
        return form->deviceTable().grid.cell(column, rowOf(camera));
    }

    FormHarness harness;
    ClockChooser chooseClock;
    PasswordChangeChooser choosePasswordChange;
    std::vector<sim::OnvifSimCamera> cameras;  // each with a row of its own
    sim::OnvifSimCamera familyCamera;
    Log simLog;
    sim::OnvifDeviceServices services;
    std::unique_ptr<sim::OnvifDiscoveryResponder> responder;
    // On loopback addresses where no web server listens: their version reads are refused at once.
    sim::Fleet fleet = sim::GenerateFleet(4, "127.0.60.20");
    std::string familyAddress = nodequest::testing::NextLoopbackAddress();
    std::unique_ptr<sim::DiscoveryResponder> family;
    std::unique_ptr<TMainForm> form;
};

TEST_F(OnvifRows, TheOnvifBoxAddsOneRowPerCameraBesideTheFamilysAndIsRemembered) {
    searchWithOnvif(false);
    EXPECT_EQ(form->deviceTable().devices.size(), fleet.devices.size());
    for (const sim::OnvifSimCamera& camera : cameras) {
        EXPECT_EQ(rowOf(camera), -1) << "listed without the box ticked: " << camera.address;
    }
    form.reset();

    searchWithOnvif(true);
    for (const sim::OnvifSimCamera& camera : cameras) {
        ASSERT_GT(rowOf(camera), 0) << camera.address;
        EXPECT_EQ(cell(kColProj, camera), "ONVIF");
        EXPECT_EQ(cell(kColModel, camera), camera.model);
        EXPECT_EQ(cell(kColPort, camera), std::to_string(camera.httpPort));
    }
    EXPECT_EQ(form->deviceTable().devices.size(), fleet.devices.size() + cameras.size());
    EXPECT_EQ(FormHarness::child<QLabel>(*form, "Label1").text().toStdString().substr(0, 17),
              "7 device(s) found");
    // The family device that also answers ONVIF keeps its own row, which says so.
    const GridModel& grid = form->deviceTable().grid;
    const std::string familyIp(fieldText(fleet.devices[0].record.ip));
    int familyRow = -1;
    for (int row = 1; row < grid.rowCount(); ++row) {
        familyRow = grid.cell(kColIp, row) == familyIp ? row : familyRow;
    }
    ASSERT_GT(familyRow, 0);
    EXPECT_NE(grid.cell(kColProj, familyRow), "ONVIF");
    EXPECT_EQ(
        form->grid().model()->index(familyRow - 1, kColName).data(Qt::ToolTipRole).toString().toStdString(),
        "Also answers ONVIF: http://" + familyIp + ":" + std::to_string(familyCamera.httpPort) +
            "/onvif/device_service");
    EXPECT_TRUE(FormHarness::child<QPushButton>(*form, "Button2").isEnabled());
    form->close();

    EXPECT_TRUE(harness.savedSettings().onvifSearch);
    EXPECT_TRUE(harness.open(options())->findChild<QCheckBox*>("CheckBox2")->isChecked());
}

TEST_F(OnvifRows, GetFirmwareVersionReadsEachCameraOnceAndSaysWhyARefusedOneIsUnknown) {
    searchWithOnvif(true);
    harness.signInAnswers.push_back(SignInAnswer{true, "admin", "admin", false});
    QSignalSpy finished(form.get(), &TMainForm::deviceOperationFinished);
    QTest::mouseClick(&FormHarness::child<QPushButton>(*form, "Button2"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));

    EXPECT_EQ(cell(kColFirmware, cameras[0]), cameras[0].firmware);
    EXPECT_EQ(cell(kColFirmware, cameras[1]), cameras[1].firmware);
    EXPECT_EQ(cell(kColFirmware, cameras[2]), "unknown");
    const auto tooltip = [&](const sim::OnvifSimCamera& camera) {
        const QModelIndex index = form->grid().model()->index(rowOf(camera) - 1, kColFirmware);
        return index.data(Qt::ToolTipRole).toString().toStdString();
    };
    EXPECT_EQ(tooltip(cameras[0]), "");
    EXPECT_NE(tooltip(cameras[2]).find("refused"), std::string::npos) << tooltip(cameras[2]);
    ASSERT_GT(familyRow(), 0);
    const QModelIndex familyFirmware = form->grid().model()->index(familyRow() - 1, kColFirmware);
    EXPECT_EQ(familyFirmware.data(Qt::DisplayRole).toString().toStdString(), "unknown");
    EXPECT_NE(familyFirmware.data(Qt::ToolTipRole).toString().toStdString().find("connection refused"),
              std::string::npos);
    // One signed attempt: a refused camera is not asked again with the same password in the run.
    EXPECT_EQ(services.services()[2]->failedSignIns(), 1);
}

// The offset in a cell such as "+7200 s" or "set (offset now 0 s)": the number before " s".
int offsetIn(const std::string& text) {
    const auto end = text.rfind(" s");
    const auto start = text.find_last_of(" (", end - 1);
    return end == std::string::npos ? 99999 : std::stoi(text.substr(start + 1, end - start - 1));
}

TEST_F(OnvifRows, SetTimeReadsOrSetsTheSelectedCamerasAndFlagsAClockThatStaysOff) {
    std::optional<ClockSetting> chosen = ClockSetting{};  // only read, first
    chooseClock = [&chosen](QWidget*) { return chosen; };
    searchWithOnvif(true);
    FormHarness::clickRow(*form, rowOf(cameras[0]));
    FormHarness::clickRow(*form, rowOf(cameras[1]), Qt::ControlModifier);
    form->onMenuOpening();
    ASSERT_TRUE(FormHarness::child<QAction>(*form, "SetTime1").isVisible());
    const auto runSetTime = [&] {
        QSignalSpy finished(form.get(), &TMainForm::deviceOperationFinished);
        FormHarness::child<QAction>(*form, "SetTime1").trigger();
        return finished.wait(20000);
    };

    ASSERT_TRUE(runSetTime());
    EXPECT_TRUE(harness.signInRequests.empty());  // a camera tells its time without a sign-in
    EXPECT_NEAR(offsetIn(cell(kColFirmware, cameras[0])), 7200, 2) << cell(kColFirmware, cameras[0]);
    EXPECT_NEAR(offsetIn(cell(kColFirmware, cameras[1])), -300, 2) << cell(kColFirmware, cameras[1]);
    EXPECT_EQ(cell(kColFirmware, cameras[2]), "");  // not selected
    const auto rowTooltip = [&](const sim::OnvifSimCamera& camera) {
        return form->grid().model()->headerData(rowOf(camera) - 1, Qt::Vertical, Qt::ToolTipRole).toString();
    };
    EXPECT_TRUE(rowTooltip(cameras[0]).startsWith("The clock is +72"))
        << rowTooltip(cameras[0]).toStdString();
    EXPECT_TRUE(FormHarness::child<QLabel>(*form, "Label1").text().contains("2 problems"));
    const QModelIndex name = form->grid().model()->index(rowOf(cameras[1]) - 1, kColName);
    EXPECT_TRUE(name.data(Qt::ToolTipRole).toString().startsWith("Clock -") &&
                name.data(Qt::ToolTipRole).toString().endsWith(" s to this computer's"))
        << name.data(Qt::ToolTipRole).toString().toStdString();

    chosen = ClockSetting{ClockSetting::Source::ThisComputer, {}, std::string("CET-1CEST,M3.5.0,M10.5.0/3")};
    harness.signInAnswers.push_back(SignInAnswer{true, "admin", "admin", false});
    ASSERT_TRUE(runSetTime());
    EXPECT_EQ(harness.signInRequests.size(), 1u);
    EXPECT_EQ(cell(kColFirmware, cameras[0]).rfind("set (offset now ", 0), 0u)
        << cell(kColFirmware, cameras[0]);
    EXPECT_LE(std::abs(offsetIn(cell(kColFirmware, cameras[0]))), 2);
    EXPECT_EQ(services.services()[0]->clock().timeZone, "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(cell(kColFirmware, cameras[1]).rfind("ignored (", 0), 0u) << cell(kColFirmware, cameras[1]);
    // The set clock is fine now; the one the camera ignored stays flagged.
    EXPECT_TRUE(rowTooltip(cameras[0]).isEmpty()) << rowTooltip(cameras[0]).toStdString();
    EXPECT_TRUE(rowTooltip(cameras[1]).startsWith("The clock is -")) << rowTooltip(cameras[1]).toStdString();
    EXPECT_TRUE(FormHarness::child<QLabel>(*form, "Label1").text().contains("1 problem<"));

    // The handover report carries both cameras' clocks.
    harness.saveAnswers.push_back(QString::fromStdString((harness.folder / "report.html").string()));
    form->onExportReport();
    const std::string html = test::FileText(harness.folder / "report.html");
    EXPECT_NE(html.find("<h2>ONVIF cameras</h2>"), std::string::npos);
    EXPECT_NE(html.find("<td>ignored (offset still -"), std::string::npos);
}

TEST_F(OnvifRows, ShowSnapshotsFillsThePictureColumnInTheBackgroundAndTheDetailShowsThePicture) {
    searchWithOnvif(true);
    FormHarness::clickRow(*form, rowOf(cameras[0]));
    FormHarness::clickRow(*form, rowOf(cameras[1]), Qt::ControlModifier);
    harness.signInAnswers.push_back(SignInAnswer{true, "admin", "admin", false});
    QAbstractItemModel& model = *form->grid().model();
    const int gridColumns = form->deviceTable().grid.columnCount();
    ASSERT_EQ(model.columnCount(), gridColumns);  // no picture column before the first snapshot
    QSignalSpy finished(form.get(), &TMainForm::cameraJobFinished);
    FormHarness::child<QAction>(*form, "ShowSnapshots1").trigger();
    // The window goes on while the pictures load: the column is there at once, saying so.
    ASSERT_EQ(model.columnCount(), gridColumns + 1);
    EXPECT_EQ(model.headerData(gridColumns, Qt::Horizontal, Qt::DisplayRole).toString(), "Snapshot");
    const auto picture = [&](const sim::OnvifSimCamera& camera, int role) {
        return model.index(rowOf(camera) - 1, gridColumns).data(role);
    };
    ASSERT_TRUE(finished.wait(20000));

    const QImage thumbnail = picture(cameras[0], Qt::DecorationRole).value<QImage>();
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_LE(thumbnail.width(), 96);
    EXPECT_LE(thumbnail.height(), 54);
    EXPECT_TRUE(picture(cameras[1], Qt::DecorationRole).isNull());
    EXPECT_TRUE(picture(cameras[1], Qt::DisplayRole).toString().contains("JPEG"))
        << picture(cameras[1], Qt::DisplayRole).toString().toStdString();
    EXPECT_FALSE(picture(cameras[2], Qt::DecorationRole).isValid());  // not selected
    // A selected row is highlighted across the picture column too, an unselected one is not.
    const QVariant highlight = QApplication::palette().brush(QPalette::Highlight);
    EXPECT_EQ(picture(cameras[0], Qt::BackgroundRole), highlight);
    EXPECT_EQ(picture(cameras[1], Qt::BackgroundRole), highlight);
    EXPECT_NE(picture(cameras[2], Qt::BackgroundRole), highlight);

    // The detail of a camera whose picture is in shows it; a click on the picture column picks the row.
    std::map<std::string, bool> pictured;
    for (const sim::OnvifSimCamera* camera : {&cameras[0], &cameras[1]}) {
        FormHarness::clickRow(*form, rowOf(*camera));
        QTimer::singleShot(0, [&pictured, camera] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            pictured[camera->address] = !dialog->findChild<QLabel*>("Snapshot")->pixmap().isNull();
            dialog->close();
        });
        FormHarness::child<QAction>(*form, "Info1").trigger();
    }
    EXPECT_TRUE(pictured[cameras[0].address]);
    EXPECT_FALSE(pictured[cameras[1].address]);
}

// The password of the camera at `ip` in the password file's text, "" when it has no line.
std::string passwordIn(const std::string& file, const std::string& ip) {
    std::istringstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(ip + ",", 0) == 0) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, ',');) {
                fields.push_back(field);
            }
            return fields.size() == 5 ? fields[3] : "";
        }
    }
    return "";
}

TEST_F(OnvifRows, ChangePasswordKeepsTheNewPasswordsInTheFileAndShowsEachOutcome) {
    const std::filesystem::path file = harness.folder / "camera-passwords.csv";
    std::filesystem::path chosenFile = harness.folder / "missing-folder" / "passwords.csv";
    choosePasswordChange = [&chosenFile](QWidget*, const std::string& user) {
        return std::optional<PasswordChange>(PasswordChange{user, std::nullopt, chosenFile});
    };
    searchWithOnvif(true);
    FormHarness::clickRow(*form, rowOf(cameras[0]));
    FormHarness::clickRow(*form, rowOf(cameras[2]), Qt::ControlModifier);
    QSignalSpy finished(form.get(), &TMainForm::cameraJobFinished);

    // A file that cannot be written: nothing goes to any camera, and the operator is told.
    harness.signInAnswers.push_back(SignInAnswer{true, "admin", "admin", false});
    FormHarness::child<QAction>(*form, "ChangePassword1").trigger();
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_FALSE(harness.boxes.empty());
    EXPECT_TRUE(harness.boxes.back().text.startsWith("Nothing was sent"))
        << harness.boxes.back().text.toStdString();
    EXPECT_EQ(services.services()[0]->signedRequests(), 0);

    chosenFile = file;
    harness.signInAnswers.push_back(SignInAnswer{true, "admin", "admin", false});
    FormHarness::child<QAction>(*form, "ChangePassword1").trigger();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(cell(kColFirmware, cameras[0]).rfind("changed and verified", 0), 0u)
        << cell(kColFirmware, cameras[0]);
    EXPECT_EQ(cell(kColFirmware, cameras[2]).rfind("refused", 0), 0u) << cell(kColFirmware, cameras[2]);
    EXPECT_EQ(services.services()[2]->failedSignIns(), 1);

    const std::string text = test::FileText(file);
    EXPECT_EQ(text.rfind("ip,mac,user,password,outcome\r\n", 0), 0u) << text;
    const std::string changed = passwordIn(text, cameras[0].address);
    EXPECT_EQ(changed.size(), 20u);
    EXPECT_NE(text.find(changed + ",changed and verified"), std::string::npos);
    EXPECT_EQ(services.services()[0]->password("admin"), changed);
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
    EXPECT_EQ(form->log().text().find(changed), std::string::npos);  // never in the log
}

TEST_F(OnvifRows, AnOnvifRowOffersOnlyWhatAppliesAndShowsItsDiscoveryInDetail) {
    searchWithOnvif(true);
    FormHarness::clickRow(*form, rowOf(cameras[1]));
    form->onMenuOpening();
    const auto visible = [&](const char* name) {
        return FormHarness::child<QAction>(*form, name).isVisible();
    };
    const auto enabled = [&](const char* name) {
        return FormHarness::child<QAction>(*form, name).isEnabled();
    };
    EXPECT_TRUE(enabled("Info1"));
    EXPECT_TRUE(enabled("Browser1"));
    EXPECT_TRUE(visible("E1"));
    EXPECT_FALSE(enabled("NetworkSetup1"));
    for (const char* hidden : {"SoftwareUpgrade1", "ConfigFileUpload1", "RestartDevice1", "FactoryDefault1",
                               "CheckPasswords1", "CheckPasswordsList1"}) {
        EXPECT_FALSE(visible(hidden)) << hidden;
    }

    std::map<std::string, std::string> shown;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown["caption"] = dialog->windowTitle().toStdString();
        for (const char* edit : {"EditEndpoint", "EditService", "EditHardware", "EditSubnet"}) {
            shown[edit] = dialog->findChild<QLineEdit*>(edit)->text().toStdString();
        }
        dialog->close();
    });
    FormHarness::child<QAction>(*form, "Info1").trigger();
    EXPECT_EQ(shown["caption"], "ONVIF Device Detail Info.");
    EXPECT_EQ(shown["EditEndpoint"], cameras[1].endpoint);
    EXPECT_EQ(shown["EditService"], "http://" + cameras[1].address + ":" +
                                        std::to_string(cameras[1].httpPort) + "/onvif/device_service");
    EXPECT_EQ(shown["EditHardware"], cameras[1].model);
    EXPECT_EQ(shown["EditSubnet"], "on the adapter's subnet");
}

}  // namespace
}  // namespace nodequest::gui
