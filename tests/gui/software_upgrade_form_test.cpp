// Firmware upgrades and configuration uploads from the grid's context menu, against simulated devices on
// loopback that a relay search listed in the main window.
#include "gui/software_upgrade_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "gui/form_harness.h"
#include "support/test_system.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;
using namespace std::chrono_literals;

// The box text shown after an upload finishes. The expected box lists compare against it word for
// word.
const QString kRebootNotice =
    "Camera(s) will require 5~10 mins to reboot if upgrade process has been completed successfully. Do not "
    "unplug the power during the process, it may cause damage.";

// Hex SHA-256 of the written bytes, compared with the digest each simulated server records for the
// upload it received.
QByteArray sha256Hex(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex();
}

// A file of a few KiB with every byte value, in the test's folder.
std::string writeFile(const std::filesystem::path& folder, const std::string& name, std::string& bytes) {
    // Byte i is (i*131 + i/7) masked to 8 bits. For example, i=1 gives 131, and i=7 gives 917+1 =
    // 918, which is 150. The bytes go back through the reference so callers can hash exactly what
    // was written.
    bytes.resize(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    }
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Whether a file dialog's filter "Title (pattern pattern ...)" shows the file name.
bool FilterShows(const QString& filter, const QString& name) {
    // The patterns are the text between the first '(' and the last ')', split on spaces. Each is
    // turned into an anchored regular expression, so "*.bin" matches "settings.bin" but not
    // "settings.bin.old".
    const qsizetype open = filter.indexOf('(');
    const QString patterns = filter.mid(open + 1, filter.lastIndexOf(')') - open - 1);
    for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts)) {
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                .match(name)
                .hasMatch()) {
            return true;
        }
    }
    return false;
}

// Waits until both devices of the dialog are restarting after their upload.
bool WaitForRestarting(TSoftwareUpgradeForm& dialog, QSignalSpy& shown) {
    // At most 200 waits of up to 100 ms, about 20 seconds. Each wait on the spy runs the event
    // loop so the rows can change. Column 1 holds each device's status.
    for (int round = 0; round < 200; ++round) {
        const auto restarting = [&](int row) {
            return dialog.selectedList->item(row, 1)->text() == "Restarting...";
        };
        if (restarting(0) && restarting(1)) {
            return true;
        }
        shown.wait(100);
    }
    return false;
}

// Simulated devices listed in the main window; the file chooser answers with `chosenFile`.
class UpgradeDialogTest : public ::testing::Test {
  protected:
    void startFleet(int count, const std::function<void(int, sim::CgiDeviceConfig&)>& configure = {}) {
        // One config per device. With no configure function, the loop condition stops at once and
        // every device keeps its defaults.
        std::vector<sim::CgiDeviceConfig> configs(static_cast<std::size_t>(count));
        for (int i = 0; i < count && configure; ++i) {
            configure(i, configs[static_cast<std::size_t>(i)]);
        }
        fleet = std::make_unique<testing::WebFleet>(std::move(configs));
        MainFormOptions options = harness.options();
        // Short tick, poll and reboot timeout keep the runs quick. chooseFile records each filter
        // the dialog offers and answers chosenFile, which a test sets before it opens the dialog.
        options.upgradeTick = 20ms;
        options.versionPoll = 50ms;
        options.rebootTimeout = 1500ms;
        options.chooseFile = [this](QWidget*, const QString&, const QString& filter) {
            filters.push_back(filter);
            return chosenFile;
        };
        form = harness.open(options);
        // All simulated devices must be listed in the main window before a menu command can target
        // their rows.
        ASSERT_TRUE(fleet->list(*form));
    }

    // Triggers the menu command and runs `drive` on its dialog; false when no dialog opened.
    bool withDialog(const char* command, const std::function<void(TSoftwareUpgradeForm&)>& drive) {
        // The timer is started before the action fires. When the command opens a modal dialog, the
        // timeout runs inside that dialog's event loop, finds it as the active modal widget,
        // drives it and then rejects it so trigger() can return. If no such dialog is active at
        // the timeout, nothing is driven and false is returned.
        bool opened = false;
        QTimer opening;
        opening.setSingleShot(true);
        QObject::connect(&opening, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TSoftwareUpgradeForm*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            opened = true;
            drive(*dialog);
            dialog->reject();
        });
        opening.start(0);
        FormHarness::child<QAction>(*form, command).trigger();
        return opened;
    }

    // Maps a grid row to the simulated server behind that device, so a test can read what the
    // server received.
    sim::CgiServer& serverOfRow(int row) { return fleet->serverOfRow(*form, row); }

    // Each box the harness recorded, in order, as "title|text" for comparison with expected lists.
    std::vector<QString> boxTexts() const {
        std::vector<QString> texts;
        for (const auto& box : harness.boxes) {
            texts.push_back(box.title + "|" + box.text);
        }
        return texts;
    }

    FormHarness harness;
    std::unique_ptr<testing::WebFleet> fleet;
    std::unique_ptr<TMainForm> form;
    QString chosenFile;
    std::vector<QString> filters;
};

TEST_F(UpgradeDialogTest, TenDevicesUpgradeSevenAtATimeWhileTheWindowKeepsRunning) {
    // One slow device holds the first batch, so the last three could only start early by a fault.
    startFleet(10, [](int i, sim::CgiDeviceConfig& config) { config.answerDelay = i == 3 ? 300ms : 0ms; });
    std::string bytes;
    chosenFile = QString::fromStdString(writeFile(harness.folder, "uImage", bytes));
    // A click on row 1 and a shift-click on row 10 select all ten devices.
    FormHarness::clickRow(*form, 1);
    FormHarness::clickRow(*form, 10, Qt::ShiftModifier);
    ASSERT_EQ(form->selection().selected().size(), 10u);

    std::vector<std::string> events;
    std::map<int, QString> listed;
    bool gridEnabled = true;
    int ticks = 0;
    QTimer ticker;
    // The ticker fires every 10 ms while onStart() runs. More than 10 ticks shows the event loop
    // kept running during the upgrade.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ASSERT_TRUE(withDialog("SoftwareUpgrade1", [&](TSoftwareUpgradeForm& dialog) {
        gridEnabled = form->grid().isEnabled();
        EXPECT_EQ(dialog.windowTitle(), "Software Upgrade");
        EXPECT_EQ(dialog.width(), 590);
        EXPECT_EQ(dialog.fileEdit->width(), 250);
        EXPECT_EQ(dialog.selectedCount->text(), "10 Cameras selected.");
        EXPECT_FALSE(dialog.selectedGroup->isHidden());
        EXPECT_EQ(dialog.selectedList->horizontalHeaderItem(0)->text(), "IP Address");
        EXPECT_EQ(dialog.selectedList->horizontalHeaderItem(1)->text(), "Update Status");
        EXPECT_EQ(dialog.selectedList->item(9, 1)->text(), "Available");
        // Releases and ends are recorded in the order they happen, so the check below can tell
        // whether a later device started before a batch ended.
        QObject::connect(&dialog, &TSoftwareUpgradeForm::workerReleased,
                         [&](int index) { events.push_back("release " + std::to_string(index)); });
        QObject::connect(&dialog, &TSoftwareUpgradeForm::statusShown, [&](int index, const QString&) {
            events.push_back("end " + std::to_string(index));
        });
        dialog.onChooseFile();
        EXPECT_EQ(dialog.fileLabel->text(), "uImage");
        ticker.start(10);
        dialog.onStart();
        ticker.stop();
        for (int row = 0; row < dialog.selectedList->rowCount(); ++row) {
            listed[row] =
                dialog.selectedList->item(row, 0)->text() + " " + dialog.selectedList->item(row, 1)->text();
        }
        EXPECT_TRUE(dialog.startButton->isEnabled());
    }));

    // The grid was disabled while the firmware dialog was open. It is enabled again and the
    // selection cleared once the dialog closes.
    EXPECT_FALSE(gridEnabled);
    EXPECT_TRUE(form->grid().isEnabled());
    EXPECT_TRUE(form->selection().selected().empty());
    EXPECT_GT(ticks, 10) << "the event loop stalled during the upgrade";
    // Twenty events are a release and an end for each of the ten devices. The first seven must be
    // releases 0 to 6, and seven ends must come before release 7.
    ASSERT_EQ(events.size(), 20u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(events[i], "release " + std::to_string(i));
    }
    const auto lateRelease = std::find(events.begin(), events.end(), "release 7");
    // Events starting with 'e' are ends. Exactly seven of them must come before "release 7".
    EXPECT_EQ(std::count_if(events.begin(), lateRelease, [](const std::string& e) { return e[0] == 'e'; }), 7)
        << "device 8 started before the first seven ended";
    ASSERT_EQ(listed.size(), 10u);
    for (const auto& [row, text] : listed) {
        EXPECT_TRUE(text.endsWith(" Upload finished!")) << text.toStdString();
    }
    // Each server received exactly one upload, with the same digest and file name as the chosen
    // file.
    for (const auto& server : fleet->servers()) {
        const auto uploads = server->uploads();
        ASSERT_EQ(uploads.size(), 1u) << server->config().address;
        EXPECT_EQ(uploads[0].sha256, sha256Hex(bytes).toStdString());
        EXPECT_EQ(uploads[0].fileName, "uImage");
    }
    // One sign-in covers all ten devices. It is asked with the top label hidden and prefilled with
    // Admin and 9317.
    ASSERT_EQ(harness.signInRequests.size(), 1u);
    EXPECT_TRUE(harness.signInRequests[0].topLabelHidden);
    EXPECT_EQ(harness.signInRequests[0].id, "Admin");
    EXPECT_EQ(harness.signInRequests[0].password, "9317");
    // First the warning naming the ten cameras, then the reboot notice. No other box is shown.
    const std::vector<QString> expected = {
        "Warning|10 Cameras are about to be upgraded. Please make sure all of the selected units are of the "
        "same project before continuing with the upgrade process.",
        "Warning|" + kRebootNotice};
    EXPECT_EQ(boxTexts(), expected);
}

TEST_F(UpgradeDialogTest, VersionCheckAfterRebootShowsEachOutcomeWhileTheWindowStaysUsable) {
    // Device 0 already runs V2.0.0, the others V1.0.0. Devices 0 and 1 come back after 100 ms,
    // well within the 1500 ms reboot timeout. Device 2 takes an hour and so counts as not back.
    startFleet(3, [](int i, sim::CgiDeviceConfig& config) {
        config.firmware = i == 0 ? "V2.0.0" : "V1.0.0";
        config.reboot = {true, i == 2 ? std::chrono::milliseconds(1h) : 100ms, {{"uImage", "V2.0.0"}}};
    });
    std::string bytes;
    chosenFile = QString::fromStdString(writeFile(harness.folder, "uImage", bytes));
    FormHarness::clickRow(*form, 1);
    FormHarness::clickRow(*form, 3, Qt::ShiftModifier);
    std::map<std::string, std::string> outcomes;
    int ticks = 0;
    ASSERT_TRUE(withDialog("SoftwareUpgrade1", [&](TSoftwareUpgradeForm& dialog) {
        EXPECT_EQ(dialog.readBackBox->text(), "Check the version after reboot");
        dialog.onChooseFile();
        dialog.readBackBox->setChecked(true);
        // A start with the check ticked but no wanted version only warns, and no check begins.
        dialog.onStart();
        EXPECT_EQ(harness.boxes.back().text, "Type the version the devices should end on.");
        EXPECT_FALSE(dialog.checking());
        dialog.wantedEdit->setText("V2.0.0");
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        QSignalSpy ended(&dialog, &TSoftwareUpgradeForm::checkEnded);
        // The second start returns while the devices restart. checkEnded is then awaited for up to
        // 20 seconds with the event loop running.
        dialog.onStart();
        EXPECT_TRUE(dialog.checking()) << "the dialog returns while devices restart";
        EXPECT_FALSE(dialog.startButton->isEnabled());
        ASSERT_TRUE(ended.wait(20000));
        for (int row = 0; row < 3; ++row) {
            const QTableWidgetItem* status = dialog.selectedList->item(row, 1);
            outcomes[dialog.selectedList->item(row, 0)->text().toStdString()] = status->text().toStdString();
            // The column is narrow, so each status must also be its own tooltip.
            EXPECT_EQ(status->toolTip(), status->text()) << "the narrow column shows the whole text on hover";
        }
        EXPECT_TRUE(dialog.startButton->isEnabled());
    }));
    EXPECT_GT(ticks, 10) << "the window kept running while devices restarted";
    // Each device's end follows from its server: the first is current, the last never comes back.
    const char* const ends[] = {"already current: V2.0.0 -> V2.0.0", "upgraded: V1.0.0 -> V2.0.0",
                                "not back: V1.0.0 -> -"};
    std::map<std::string, std::string> expected;
    // Outcomes are keyed by IP address, so the comparison does not depend on the order of the rows
    // in the dialog.
    for (std::size_t index = 0; index < fleet->servers().size(); ++index) {
        expected[fleet->servers()[index]->config().address] = ends[index];
    }
    EXPECT_EQ(outcomes, expected);
}

TEST_F(UpgradeDialogTest, CancellingTheVersionCheckEndsTheRunAtOnce) {
    // Both devices take an hour to come back, so the run stays in its version check until it is
    // cancelled.
    startFleet(2, [](int, sim::CgiDeviceConfig& config) {
        config.reboot = {true, std::chrono::hours(1), {}};
    });
    std::string bytes;
    chosenFile = QString::fromStdString(writeFile(harness.folder, "uImage", bytes));
    FormHarness::clickRow(*form, 1);
    FormHarness::clickRow(*form, 2, Qt::ShiftModifier);
    ASSERT_TRUE(withDialog("SoftwareUpgrade1", [&](TSoftwareUpgradeForm& dialog) {
        dialog.onChooseFile();
        dialog.readBackBox->setChecked(true);
        dialog.wantedEdit->setText("V9.0.0");
        QSignalSpy ended(&dialog, &TSoftwareUpgradeForm::checkEnded);
        QSignalSpy shown(&dialog, &TSoftwareUpgradeForm::statusShown);
        dialog.onStart();
        // Cancellation comes only after both rows show "Restarting...", that is, after both
        // uploads.
        ASSERT_TRUE(WaitForRestarting(dialog, shown));
        dialog.cancelCheckButton->click();
        ASSERT_TRUE(ended.wait(10000));
        EXPECT_TRUE(dialog.selectedList->item(0, 1)->text().startsWith("cancelled"));
    }));
    for (const auto& server : fleet->servers()) {
        EXPECT_EQ(server->uploads().size(), 1u) << "each upload under way finished";
    }
}

// Answering no to the several-devices question opens no dialog. It also clears the selection,
// re-enables the grid, and sends nothing to any device.
TEST_F(UpgradeDialogTest, CancellingTheSeveralDevicesQuestionShowsNothingAndClearsTheSelection) {
    startFleet(3);
    FormHarness::clickRow(*form, 1);
    FormHarness::clickRow(*form, 3, Qt::ShiftModifier);
    harness.questionAnswers = {false};
    EXPECT_FALSE(withDialog("ConfigFileUpload1", [](TSoftwareUpgradeForm&) {}));
    EXPECT_TRUE(form->selection().selected().empty());
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_TRUE(harness.boxes[0].question);
    EXPECT_TRUE(harness.boxes[0].text.startsWith("3 Cameras are about to be upgraded."));
    EXPECT_TRUE(form->grid().isEnabled());
    for (const auto& server : fleet->servers()) {
        EXPECT_TRUE(server->requests().empty());
    }
}

// One case of a single-device upload: the menu command, the chosen file's name, the device's own
// password, the fault its server injects, and the boxes expected in order.
struct OneDeviceCase {
    const char* name;
    const char* command;
    const char* fileName;
    const char* password;  // the device's
    sim::UploadFault fault;
    bool uploaded;  // the file reached the device
    std::vector<QString> boxes;
};

// Lets gtest print a failing case by its name alone.
void PrintTo(const OneDeviceCase& c, std::ostream* out) {
    *out << c.name;
}

class OneDeviceUpgrade : public UpgradeDialogTest, public ::testing::WithParamInterface<OneDeviceCase> {};

TEST_P(OneDeviceUpgrade, OutcomeIsAMessageThenTheRebootNoticeWhenItFinished) {
    const OneDeviceCase& c = GetParam();
    // Both devices expect user installer and the case's password. The remembered settings offer
    // installer and s3cret, so only the "other" password fails to sign in.
    startFleet(2, [&](int, sim::CgiDeviceConfig& config) {
        config.username = "installer";
        config.password = c.password;
        config.uploadFault = c.fault;
    });
    std::string bytes;
    chosenFile = QString::fromStdString(writeFile(harness.folder, c.fileName, bytes));
    form->settings().rememberMe = true;
    form->settings().userName = "installer";
    form->settings().password = "s3cret";
    // Only row 2 is selected, and row 1's server must receive no request at all.
    FormHarness::clickRow(*form, 2);
    const std::string ip = form->deviceTable().grid.cell(kColIp, 2);
    ASSERT_TRUE(withDialog(c.command, [&](TSoftwareUpgradeForm& dialog) {
        // With one device, the dialog is 370 wide, shows the device's IP and hides the selected
        // list.
        EXPECT_EQ(dialog.width(), 370);
        EXPECT_EQ(dialog.ipLabel->text().toStdString(), ip);
        EXPECT_TRUE(dialog.selectedGroup->isHidden());
        dialog.onChooseFile();
        dialog.onStart();
    }));
    ASSERT_EQ(harness.signInRequests.size(), 1u);
    const SignInRequest& request = harness.signInRequests[0];
    EXPECT_EQ(request.server, ip);
    EXPECT_FALSE(request.topLabelHidden);
    EXPECT_EQ(request.id, "installer");
    EXPECT_EQ(request.password, "s3cret");
    EXPECT_TRUE(request.remember);
    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(serverOfRow(2).uploads().size(), c.uploaded ? 1u : 0u);
    // Only the refused sign-in is forgotten.
    EXPECT_EQ(form->settings().password, c.uploaded ? "s3cret" : "");
    EXPECT_TRUE(serverOfRow(1).requests().empty());
}

// A finished upload shows an untitled "Upload finished!" and then the reboot notice.
const std::vector<QString> kFinished = {"|Upload finished!", "Warning|" + kRebootNotice};
const sim::UploadFault kNoFault = sim::UploadFault::None;

// WrongPassword stops at sign-in with no upload. InvalidFile signs in and uploads, then the device
// refuses the file, giving a notice and "Upload failed!" while the password is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneDeviceUpgrade,
    ::testing::Values(
        OneDeviceCase{"Firmware", "SoftwareUpgrade1", "uImage", "s3cret", kNoFault, true, kFinished},
        OneDeviceCase{"Configuration", "ConfigFileUpload1", "config_file_cam1", "s3cret", kNoFault, true,
                      kFinished},
        OneDeviceCase{
            "WrongPassword", "SoftwareUpgrade1", "uImage", "other", kNoFault, false, {"|Login failed!"}},
        OneDeviceCase{"InvalidFile",
                      "SoftwareUpgrade1",
                      "uImage",
                      "s3cret",
                      sim::UploadFault::InvalidFile,
                      true,
                      {"Notice|Invalid file!", "|Upload failed!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused file choice stops the run before sign-in, so no request reaches the device.
TEST_F(UpgradeDialogTest, FileChoiceIsCheckedBeforeAnythingIsSent) {
    startFleet(1);
    struct Choice {
        const char* command;
        const char* fileName;
        const char* label;  // after the choice
        std::vector<QString> boxes;
    };
    // A configuration name must contain "config_file", and a firmware name with a double quote is
    // refused. Both then show "No file selected." An empty answer, a cancelled chooser, leaves a
    // label with two trailing spaces.
    const std::vector<Choice> choices = {
        {"ConfigFileUpload1",
         "settings.bin",
         "No file selected.",
         {"Warning|File Error.\nThe name of a configuration file must contain \"config_file\".",
          "Warning|No file selected."}},
        {"SoftwareUpgrade1",
         "fw\"1.bin",
         "No file selected.",
         {"Warning|File Error.", "Warning|No file selected."}},
        {"ConfigFileUpload1", "", "No file selected.  ", {"Warning|No file selected."}},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.fileName);
        FormHarness::clickRow(*form, 1);  // each dialog leaves nothing selected
        harness.boxes.clear();
        std::string bytes;
        // An empty name stands for a cancelled chooser, so chosenFile becomes an empty QString and
        // no file is written.
        chosenFile = *choice.fileName
                         ? QString::fromStdString(writeFile(harness.folder, choice.fileName, bytes))
                         : QString();
        ASSERT_TRUE(withDialog(choice.command, [&](TSoftwareUpgradeForm& dialog) {
            dialog.onChooseFile();
            EXPECT_EQ(dialog.fileLabel->text(), choice.label);
            EXPECT_TRUE(dialog.fileEdit->text().isEmpty());
            dialog.onStart();
            // After a refused choice, Start stays enabled so the operator can choose again.
            EXPECT_TRUE(dialog.startButton->isEnabled());
        }));
        EXPECT_EQ(boxTexts(), choice.boxes);
    }
    EXPECT_TRUE(harness.signInRequests.empty());
    EXPECT_TRUE(fleet->server(0).requests().empty());
}

TEST_F(UpgradeDialogTest, ModesTakeTheirTextsAndFileFilters) {
    startFleet(1);
    // Only the path is set, with no file written. The name matches both modes' rules, so the label
    // and edit show it.
    chosenFile = QString::fromStdString((harness.folder / "config_file_cam1").string());
    struct Mode {
        const char* command;
        const char* caption;
        const char* button;
        const char* step1;
        const char* step2;
        bool gridEnabled;
    };
    // The firmware dialog disables the main grid while it is open, and the configuration dialog
    // leaves it enabled.
    const std::vector<Mode> modes = {
        {"SoftwareUpgrade1", "Software Upgrade", "Upgrade", "Upload the binary file",
         "Click the upgrade button to start the upgrade process", false},
        {"ConfigFileUpload1", "Config Upload", "Upload", "Upload the config file",
         "Click the upload button to start the upgrade process", true},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.command);
        ASSERT_TRUE(withDialog(mode.command, [&](TSoftwareUpgradeForm& dialog) {
            EXPECT_EQ(dialog.windowTitle(), mode.caption);
            EXPECT_EQ(dialog.startButton->text(), mode.button);
            EXPECT_EQ(dialog.stepOneText->text(), mode.step1);
            EXPECT_EQ(dialog.stepTwoText->text(), mode.step2);
            EXPECT_EQ(form->grid().isEnabled(), mode.gridEnabled);
            dialog.onChooseFile();
            EXPECT_EQ(dialog.fileLabel->text(), "config_file_cam1");
            EXPECT_EQ(dialog.fileEdit->text(), chosenFile);
        }));
    }
    // One filter per dialog, in the order the modes ran: firmware first, then configuration.
    ASSERT_EQ(filters.size(), 2u);
    const QStringList upgrade = filters[0].split(";;");
    ASSERT_EQ(upgrade.size(), 2);
    EXPECT_TRUE(upgrade[0].startsWith("Upgrade Files (uImage cameraFw userland.jffs2 var* System?Firmware "));
    // "Upgrade Files (p1 ... p36)" has one space after "Upgrade", one after "Files" and 35 between
    // the 36 patterns, 37 in all.
    EXPECT_EQ(upgrade[0].count(' '), 37) << "36 patterns: " << upgrade[0].toStdString();
    EXPECT_TRUE(upgrade[0].contains(" main*.bin ") && upgrade[0].contains(" *X*.bin Firmware_* "));
    EXPECT_EQ(upgrade[1], "All files (*)") << "a firmware file named otherwise can still be chosen";
    const QStringList config = filters[1].split(";;");
    ASSERT_EQ(config.size(), 2);
    EXPECT_EQ(config[1], "All files (*)");
    struct Shown {
        const char* name;
        bool shown;
    };
    // The configuration filter shows names containing "config_file" anywhere, not only at the
    // start, and hides "settings.bin".
    for (const Shown& file : {Shown{"config_file_cam1", true}, Shown{"site_config_file.cfg", true},
                              Shown{"settings.bin", false}}) {
        EXPECT_EQ(FilterShows(config[0], file.name), file.shown)
            << file.name << " against " << config[0].toStdString();
    }
}

// Whether the label's text fits its box: on one line, or on as many lines as a wrapping label's height holds.
bool ShowsWhole(const QLabel& label) {
    // A wrapping label fits when the height it needs at its width is no more than its height. A
    // one-line label fits when its text's advance is no wider than it.
    return label.wordWrap() ? label.heightForWidth(label.width()) <= label.height()
                            : label.fontMetrics().horizontalAdvance(label.text()) <= label.width();
}

// Beside the selected list the step texts have little room; in every language they must show whole and
// leave the controls below them uncovered.
TEST(UpgradeDialogLayout, StepTextsShowWholeBesideTheSelectedListInEveryLanguage) {
    // Skips when the design font is missing, since the widths measured depend on it.
    if (const std::string missing = test::MissingAbility(test::Ability::kDesignFont); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    FormHarness harness;
    const std::unique_ptr<TMainForm> form = harness.open();
    const std::vector<UpgradeTarget> targets = {{"192.168.10.20", "80"}, {"192.168.10.21", "80"}};
    for (int language = 0; language < 5; ++language) {
        // Both the combo box and its handler are set, for language indexes 0 to 4.
        form->findChild<QComboBox*>("ComboBox4")->setCurrentIndex(language);
        form->onLanguageChosen(language);
        for (const UploadKind kind : {UploadKind::Firmware, UploadKind::Configuration}) {
            // The dialog is built directly for each kind and given two targets, so the selected
            // group appears beside the step texts.
            TSoftwareUpgradeForm dialog(*form, kind, {}, form.get());
            dialog.setSelectedList(targets);
            const auto step1 = dialog.stepOneText->geometry();
            const auto step2 = dialog.stepTwoText->geometry();
            const std::string where =
                "language " + std::to_string(language) + ", " + dialog.stepOneText->text().toStdString();
            for (const QLabel* label : {dialog.stepOneText, dialog.stepTwoText}) {
                EXPECT_TRUE(ShowsWhole(*label)) << where;
                EXPECT_TRUE(dialog.rect().contains(label->geometry())) << where;
            }
            // Step one must end above the choose-file button, and step two above the start button.
            // Step one must also end left of the selected group.
            EXPECT_LE(step1.bottom(), dialog.chooseFileButton->y()) << where;
            EXPECT_LE(step2.bottom(), dialog.startButton->y()) << where;
            EXPECT_LE(step1.right(), dialog.selectedGroup->x()) << where;
        }
    }
}

}  // namespace
}  // namespace nodequest::gui
