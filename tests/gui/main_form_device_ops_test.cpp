// The HTTP commands of the main window against simulated devices: sign-in, controls held while the
// workers run, and each result in its grid cell.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "gui/form_harness.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;
using testing::WebFleet;

std::vector<sim::CgiDeviceConfig> devices(std::size_t count) {
    std::vector<sim::CgiDeviceConfig> configs(count);
    for (std::size_t device = 0; device < count; ++device) {
        configs[device].firmware = "V2.1." + std::to_string(device);
    }
    return configs;
}

bool requested(const sim::CgiServer& server, const std::string& target) {
    for (const std::string& request : server.requests()) {
        if (request.find("GET " + target) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class DeviceCommands : public ::testing::Test {
  protected:
    void list(std::vector<sim::CgiDeviceConfig> configs) {
        fleet = std::make_unique<WebFleet>(std::move(configs));
        form = harness.open();
        ASSERT_TRUE(fleet->list(*form));
    }

    // Runs the command and waits (event loop running) until the controls are given back.
    bool run(const std::function<void()>& start) {
        QSignalSpy finished(form.get(), &TMainForm::deviceOperationFinished);
        start();
        return finished.wait(20000);
    }

    std::string resultOf(std::size_t device, int column = kColFirmware) const {
        return form->deviceTable().grid.cell(column, fleet->rowOf(*form, device));
    }

    QPushButton& button(const char* name) { return FormHarness::child<QPushButton>(*form, name); }
    void trigger(const char* action) { FormHarness::child<QAction>(*form, action).trigger(); }

    FormHarness harness;
    std::unique_ptr<WebFleet> fleet;
    std::unique_ptr<TMainForm> form;
};

TEST_F(DeviceCommands, FirmwareVersionsFillTheirColumnWhileTheWindowKeepsRunning) {
    std::vector<sim::CgiDeviceConfig> configs = devices(3);
    configs[0].answerDelay = std::chrono::milliseconds(400);
    configs[1].auth = sim::CgiAuthMode::Basic;
    configs[2].rejectCredentials = true;
    list(configs);
    int ticksWhileRunning = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileRunning += form->deviceOperationRunning(); });
    ticker.start(10);

    ASSERT_TRUE(run([&] {
        QTest::mouseClick(&button("Button2"), Qt::LeftButton);
        EXPECT_EQ(button("Button2").text(), "Getting Ver...");
        EXPECT_FALSE(button("Button2").isEnabled());
        EXPECT_FALSE(button("Button1").isEnabled());
        EXPECT_FALSE(button("Button3").isEnabled());
        EXPECT_FALSE(form->grid().isEnabled());
    }));
    EXPECT_GT(ticksWhileRunning, 10) << "the event loop stalled while the workers ran";
    EXPECT_EQ(resultOf(0), "V2.1.0\r");
    EXPECT_EQ(resultOf(1), "V2.1.1\r");
    EXPECT_EQ(resultOf(2), "Unauthorized");
    EXPECT_EQ(button("Button2").text().trimmed(), "Get FW Ver.");
    EXPECT_TRUE(button("Button2").isEnabled());
    EXPECT_TRUE(button("Button1").isEnabled());
    EXPECT_TRUE(form->grid().isEnabled());
    ASSERT_EQ(harness.signInRequests.size(), 1u);
    EXPECT_EQ(harness.signInRequests[0].id, "Admin");
    EXPECT_EQ(harness.signInRequests[0].password, "9317");
    EXPECT_EQ(harness.signInRequests[0].topLabel, "Please Insert the ID/PW:");

    // A second run asks only the device that refused.
    const std::size_t asked = fleet->server(0).requests().size();
    harness.signInAnswers.push_back(SignInAnswer{true, "Admin", "9317", true});
    ASSERT_TRUE(run([&] { QTest::mouseClick(&button("Button2"), Qt::LeftButton); }));
    EXPECT_EQ(fleet->server(0).requests().size(), asked);
    EXPECT_EQ(resultOf(2), "Unauthorized");
    EXPECT_TRUE(form->settings().rememberMe);
    EXPECT_EQ(form->settings().userName, "Admin");
}

TEST_F(DeviceCommands, CancelledSignInSendsNothingAndGivesTheButtonBack) {
    list(devices(2));
    harness.signInAnswers.push_back(SignInAnswer{});
    QTest::mouseClick(&button("Button2"), Qt::LeftButton);
    EXPECT_FALSE(form->deviceOperationRunning());
    EXPECT_EQ(button("Button2").text().trimmed(), "Get FW Ver.");
    EXPECT_TRUE(button("Button2").isEnabled());
    EXPECT_TRUE(fleet->server(0).requests().empty());
    EXPECT_TRUE(fleet->server(1).requests().empty());
}

TEST_F(DeviceCommands, RestartWarnsThenRestartsRecordersThroughTheirLoginPages) {
    list(devices(3));
    FormHarness::clickRow(*form, fleet->rowOf(*form, 0));
    FormHarness::clickRow(*form, fleet->rowOf(*form, 1), Qt::ControlModifier);
    ASSERT_TRUE(run([&] { trigger("RestartDevice1"); }));
    ASSERT_FALSE(harness.boxes.empty());
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_TRUE(harness.boxes[0].text.startsWith("Camera(s) will require 5~10 mins to reboot if restart"));
    EXPECT_TRUE(harness.boxes[0].question) << "the warning offers OK and Cancel";
    EXPECT_EQ(resultOf(0), "Reboot OK");
    EXPECT_EQ(resultOf(1), "Reboot OK");
    EXPECT_TRUE(requested(fleet->server(0), "/auth/config.set?REBOOT&THREAD_ID="));
    EXPECT_FALSE(requested(fleet->server(0), "/cgi-bin/admin/restart.cgi"));
    EXPECT_TRUE(requested(fleet->server(1), "/cgi-bin/admin/restart.cgi"));
    EXPECT_TRUE(fleet->server(2).requests().empty());
}

TEST_F(DeviceCommands, CancelOnTheWarningStopsRestartAndFactoryDefault) {
    list(devices(1));
    FormHarness::clickRow(*form, fleet->rowOf(*form, 0));
    for (const char* command : {"RestartDevice1", "FactoryDefault1"}) {
        harness.boxes.clear();
        harness.questionAnswers.push_back(false);
        trigger(command);
        ASSERT_EQ(harness.boxes.size(), 1u) << command;
        EXPECT_TRUE(harness.boxes[0].question) << command;
        EXPECT_EQ(harness.boxes[0].title, "Warning") << command;
        EXPECT_FALSE(form->deviceOperationRunning()) << command;
    }
    EXPECT_TRUE(harness.signInRequests.empty());
    EXPECT_TRUE(fleet->server(0).requests().empty());
}

TEST_F(DeviceCommands, ARightClickedRowRunsTheCommandChosenFromItsMenu) {
    list(devices(2));
    const int row = fleet->rowOf(*form, 1);
    DeviceGrid& grid = form->grid();
    const QPoint cell = grid.visualRect(grid.model()->index(row - 1, 1)).center();
    FormHarness::clickRow(*form, row);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, cell, grid.viewport()->mapToGlobal(cell));
    QApplication::sendEvent(grid.viewport(), &menuEvent);
    QMenu& menu = form->popupMenu();
    ASSERT_TRUE(menu.isVisible());
    QAction& restart = FormHarness::child<QAction>(*form, "RestartDevice1");
    ASSERT_TRUE(restart.isVisible());
    ASSERT_TRUE(
        run([&] { QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&restart).center()); }));
    EXPECT_EQ(resultOf(1), "Reboot OK");
    EXPECT_TRUE(requested(fleet->server(1), "/cgi-bin/admin/restart.cgi"));
    EXPECT_TRUE(fleet->server(0).requests().empty());
}

TEST_F(DeviceCommands, FactoryDefaultFallsBackToThePartialDefaultPage) {
    std::vector<sim::CgiDeviceConfig> configs = devices(2);
    configs[1].unavailablePaths = {"/cgi-bin/admin/factorydefault.cgi"};
    list(configs);
    FormHarness::clickRow(*form, fleet->rowOf(*form, 1));
    ASSERT_TRUE(run([&] { trigger("FactoryDefault1"); }));
    ASSERT_FALSE(harness.boxes.empty());
    EXPECT_TRUE(harness.boxes[0].text.contains("factory default process"));
    EXPECT_EQ(resultOf(1), "Default OK");
    EXPECT_TRUE(requested(fleet->server(1), "/cgi-bin/partialdefault.cgi"));
    EXPECT_TRUE(fleet->server(0).requests().empty());
}

TEST_F(DeviceCommands, CommandFileQueriesFillOneColumnPerSection) {
    std::ofstream(harness.folder / "NodequestGetConfig.txt")
        << "ButtonName:Read Setup\n[Date]\nCommand:/cgi-bin/date.cgi\nReplyFilter:None\nCompare:None\n"
           "[Name]\nCommand:/cgi-bin/name.cgi\nReplyFilter:name=\nCompare:None\n";
    std::vector<sim::CgiDeviceConfig> configs = devices(2);
    for (std::size_t device = 0; device < configs.size(); ++device) {
        configs[device].pages["/cgi-bin/date.cgi"] = "2026-12-0" + std::to_string(device) + "\r\n";
        configs[device].pages["/cgi-bin/name.cgi"] = "x=1\r\nname=cam" + std::to_string(device) + "\r\n";
    }
    list(configs);
    EXPECT_EQ(button("Button2").text().trimmed(), "Read Setup");

    FormHarness::clickRow(*form, fleet->rowOf(*form, 1));
    ASSERT_TRUE(run([&] { trigger("GetConfig1"); }));
    EXPECT_EQ(resultOf(1, 7), "2026-12-01\r");
    EXPECT_EQ(resultOf(1, 8), "cam1\r");
    EXPECT_TRUE(fleet->server(0).requests().empty());

    ASSERT_TRUE(run([&] { QTest::mouseClick(&button("Button2"), Qt::LeftButton); }));
    EXPECT_EQ(resultOf(0, 7), "2026-12-00\r");
    EXPECT_EQ(resultOf(0, 8), "cam0\r");
    EXPECT_EQ(button("Button2").text().trimmed(), "Read Setup");
}

}  // namespace
}  // namespace nodequest::gui
