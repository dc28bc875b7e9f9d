// The main window without devices: start-up, languages, the delay and method controls, closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <sstream>

#include "gui/form_harness.h"
#include "integration/loopback_helpers.h"
#include "platform/language_ids.h"
#include "sim/relay_tcp_server.h"
#include "support/test_system.h"
#include "ui/settings_file.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;

// Tests the main window with no devices found, each test opening a fresh window through
// FormHarness. They cover the initial layout and control names, the order of the start-up log,
// column sizing on resize, the delay button cycle and the search-method radios, language
// switching, settings written on close and read by the next open, refusing to close while a held
// UPnP search is pending, and the optional command file that adds a grid column and renames the
// query button. Tests that depend on the design font skip themselves when the host lacks it.
std::string headerText(TMainForm& form, int column) {
    return form.grid().model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

TEST(MainForm, StartsWithTheDesignStateAndEveryControlNamed) {
    // Sizes and control geometry depend on the design font, so the test is skipped, with the
    // reason the harness reports, when that font is absent.
    if (const std::string missing = test::MissingAbility(test::Ability::kDesignFont); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    FormHarness harness;
    auto form = harness.open();
    for (const char* name : {"Panel1",    "Label1",         "GroupBox1",   "RadioButton1", "RadioButton2",
                             "ComboBox1", "ComboBox2",      "ComboBox3",   "GroupBox2",    "Proj",
                             "GroupBox4", "ComboBox4",      "Button1",     "CheckBox1",    "GroupBox3",
                             "Button3",   "Button2",        "StringGrid1", "Memo1",        "Edit1",
                             "Edit4",     "CppWebBrowser1", "PopupMenu1",  "Info1",        "E1"}) {
        EXPECT_NE(form->findChild<QObject*>(name), nullptr) << name;
    }
    EXPECT_EQ(form->windowTitle(), "Nodequest - " NODEQUEST_VERSION);
    EXPECT_EQ(form->size(), QSize(888, 622));
    EXPECT_FALSE(FormHarness::child<QPushButton>(*form, "Button2").isEnabled());
    EXPECT_FALSE(FormHarness::child<QComboBox>(*form, "ComboBox1").isEnabled());
    EXPECT_TRUE(FormHarness::child<QComboBox>(*form, "ComboBox3").isEnabled());
    EXPECT_FALSE(FormHarness::child<QGroupBox>(*form, "GroupBox2").isVisible());
    const QComboBox& adapters = FormHarness::child<QComboBox>(*form, "ComboBox3");
    // Two entries: the harness adapter's address, selected, then the "All NetCard" choice at index
    // 1.
    ASSERT_EQ(adapters.count(), 2);
    EXPECT_EQ(adapters.currentText().toStdString(), harness.adapterAddress);
    EXPECT_EQ(adapters.itemText(1), "All NetCard");
    EXPECT_EQ(headerText(*form, 7), "Firmware");
    EXPECT_TRUE(form->log().contains("AddrCount(1)"));
    // Before the first search the blank row is drawn highlighted.
    EXPECT_EQ(form->grid().model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>(),
              QApplication::palette().brush(QPalette::Highlight));
}

TEST(MainForm, StartUpLogsTheLanguagesThenTheSocketVersionOnce) {
    FormHarness harness;
    auto form = harness.open();
    const LanguageIds ids = HostLanguageIds();
    // Each buffer holds 64 bytes; snprintf truncates rather than overflowing, and %x prints the
    // ids as lowercase hex without padding.
    char expected[3][64];
    std::snprintf(expected[0], sizeof expected[0], "LanguageID[%x]\n", ids.system);
    std::snprintf(expected[1], sizeof expected[1], "User LanguageID[%x]\n", ids.user);
    std::snprintf(expected[2], sizeof expected[2], "AAA UI LanguageID[%x]\n", ids.userInterface);
    const std::vector<std::string> entries = form->log().entries();
    // Only the first four entries are compared: the three language ids in system, user, UI order,
    // then the socket version line.
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(entries.begin(), entries.begin() + 4),
        (std::vector<std::string>{expected[0], expected[1], expected[2], "wVersionRequested - ( 101 )\n"}));
    // The version line must appear exactly once in the whole log, not merely as the fourth entry.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "wVersionRequested - ( 101 )\n"), 1);
    // A WinVersion entry is required but may sit at any position.
    const auto winVersion = std::find_if(entries.begin(), entries.end(), [](const std::string& entry) {
        return entry.starts_with("WinVersion[");
    });
    EXPECT_NE(winVersion, entries.end());
}

TEST(MainForm, ColumnsFollowTheirSharesWhenTheWindowResizes) {
    if (const std::string missing = test::MissingAbility(test::Ability::kDesignFont); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    FormHarness harness;
    auto form = harness.open();
    DeviceGrid& grid = form->grid();
    const auto widths = [&] {
        std::vector<int> result;
        for (int column = 0; column < 8; ++column) {
            result.push_back(grid.columnWidth(column));
        }
        return result;
    };
    form->resize(1400, 800);
    // Resizing posts layout events; processing them lets the grid take its new size before the
    // widths are read.
    QApplication::processEvents();
    const std::vector<int> wide = widths();
    EXPECT_GT(grid.width(), 1300);
    EXPECT_GT(grid.height(), 650);
    int sum = 0;
    for (int width : wide) {
        sum += width;
    }
    // The eight column widths must add up to the viewport width within 10 pixels short or 20 over,
    // so the columns fill the grid without much overflow.
    EXPECT_LE(sum, grid.viewport()->width() + 20);
    EXPECT_GE(sum, grid.viewport()->width() - 10);
    // Column 2 is Name and column 4 is Port; Name must stay more than five times wider.
    EXPECT_GT(wide[2], wide[4] * 5) << "Name keeps its larger share than Port";
}

TEST(MainForm, DelayButtonCyclesAndTheMethodRadiosSwitchTheBoxes) {
    FormHarness harness;
    auto form = harness.open();
    auto& delay = FormHarness::child<QPushButton>(*form, "Button3");
    // The sequence Long, Short, Middle, Long shows the button starts at Middle and cycles with
    // period three, so four clicks end on Long again.
    for (const char* expected : {"Long", "Short", "Middle", "Long"}) {
        QTest::mouseClick(&delay, Qt::LeftButton);
        EXPECT_EQ(delay.text(), expected);
    }
    // RadioButton2 enables the relay address and protocol boxes and disables the adapter box;
    // clicking RadioButton1 reverses that.
    QTest::mouseClick(&FormHarness::child<QRadioButton>(*form, "RadioButton2"), Qt::LeftButton);
    EXPECT_TRUE(FormHarness::child<QComboBox>(*form, "ComboBox1").isEnabled());
    EXPECT_TRUE(FormHarness::child<QComboBox>(*form, "ComboBox2").isEnabled());
    EXPECT_FALSE(FormHarness::child<QComboBox>(*form, "ComboBox3").isEnabled());
    QTest::mouseClick(&FormHarness::child<QRadioButton>(*form, "RadioButton1"), Qt::LeftButton);
    EXPECT_FALSE(FormHarness::child<QComboBox>(*form, "ComboBox1").isEnabled());
    EXPECT_TRUE(FormHarness::child<QComboBox>(*form, "ComboBox3").isEnabled());
}

TEST(MainForm, DoubleClickOnLocalBroadcastRefreshesTheAdapters) {
    FormHarness harness;
    auto form = harness.open();
    // A double click on the local broadcast radio reloads the adapters, shows exactly one notice
    // and leaves All NetCard selected.
    QTest::mouseDClick(&FormHarness::child<QRadioButton>(*form, "RadioButton1"), Qt::LeftButton);
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes.front().title, "Notice");
    EXPECT_EQ(harness.boxes.front().text, "Network card information has been updated.");
    EXPECT_EQ(FormHarness::child<QComboBox>(*form, "ComboBox3").currentText(), "All NetCard");
}

TEST(MainForm, GermanChangesTheCaptionsAndEnglishBringsThemBack) {
    FormHarness harness;
    auto form = harness.open();
    struct Shown {
        const char* method;
        const char* delay;
        const char* status;
        const char* model;
        const char* allNetCard;
    };
    // Index 4 is German and 0 English; after each switch every listed caption must match that
    // language's text.
    const std::vector<std::pair<int, Shown>> languages = {
        {4, {"Suchmethode", "Mittel", "0 Gerät(e) gefunden!", "Modell", "Alle Netzwerkkarten"}},
        {0, {"Search Method", "Middle", "0 device(s) found!", "Model", "All NetCard"}},
    };
    // The typed relay address must survive both switches, and the protocol keeps its TCP default.
    FormHarness::child<QComboBox>(*form, "ComboBox1").setCurrentText("10.1.2.3");
    for (const auto& [index, shown] : languages) {
        form->onLanguageChosen(index);
        EXPECT_EQ(FormHarness::child<QComboBox>(*form, "ComboBox1").currentText(), "10.1.2.3");
        EXPECT_EQ(FormHarness::child<QComboBox>(*form, "ComboBox2").currentText(), "TCP");
        EXPECT_EQ(FormHarness::child<QGroupBox>(*form, "GroupBox1").title().trimmed(),
                  QString::fromUtf8(shown.method));
        EXPECT_EQ(FormHarness::child<QPushButton>(*form, "Button3").text().trimmed(),
                  QString::fromUtf8(shown.delay));
        EXPECT_EQ(FormHarness::child<QLabel>(*form, "Label1").text().trimmed(),
                  QString::fromUtf8(shown.status));
        EXPECT_EQ(headerText(*form, 0), shown.model);
        EXPECT_EQ(FormHarness::child<QComboBox>(*form, "ComboBox3").itemText(1),
                  QString::fromUtf8(shown.allNetCard));
        // The title's prefix may be translated but the version suffix stays.
        EXPECT_TRUE(form->windowTitle().endsWith(" - " NODEQUEST_VERSION));
    }
}

TEST(MainForm, ClosingWritesTheSettingsAndTheNextStartReadsThem) {
    FormHarness harness;
    {
        auto form = harness.open();
        // UPnP checked, relay search chosen and German picked both through onLanguageChosen and
        // the language box, all before close writes the settings.
        FormHarness::child<QCheckBox>(*form, "CheckBox1").setChecked(true);
        QTest::mouseClick(&FormHarness::child<QRadioButton>(*form, "RadioButton2"), Qt::LeftButton);
        form->onLanguageChosen(4);
        FormHarness::child<QComboBox>(*form, "ComboBox4").setCurrentIndex(4);
        EXPECT_TRUE(form->close());
    }
    // localBroadcast false records the relay radio and languageIndex 4 records German.
    const Settings settings = harness.savedSettings();
    EXPECT_FALSE(settings.localBroadcast);
    EXPECT_EQ(settings.languageIndex, 4);
    // A second window opened by the same harness reads the file the first one wrote.
    auto again = harness.open();
    // The UPnP choice is written but always read back as off.
    EXPECT_FALSE(FormHarness::child<QCheckBox>(*again, "CheckBox1").isChecked());
    EXPECT_TRUE(FormHarness::child<QRadioButton>(*again, "RadioButton2").isChecked());
    // "Mittel" shows the reopened window is in German with the Middle delay.
    EXPECT_EQ(FormHarness::child<QPushButton>(*again, "Button3").text().trimmed(), "Mittel");
}

TEST(MainForm, RelayProtocolAndDelayAreShownAgainAfterARestart) {
    FormHarness harness;
    {
        auto form = harness.open();
        // Leaving the relay address edit commits the address so that closing saves it together
        // with the HttpCmd protocol.
        FormHarness::chooseRelay(*form, "HttpCmd", "10.20.30.40");
        form->onRelayAddressLeft();
        EXPECT_TRUE(form->close());
    }
    auto again = harness.open();
    EXPECT_EQ(FormHarness::child<QComboBox>(*again, "ComboBox1").currentText(), "10.20.30.40");
    EXPECT_TRUE(FormHarness::child<QComboBox>(*again, "ComboBox1").isEnabled());
    EXPECT_EQ(FormHarness::child<QComboBox>(*again, "ComboBox2").currentText(), "HttpCmd");
    // After the restart the delay reads Short, although this test never clicked the delay button.
    EXPECT_EQ(FormHarness::child<QPushButton>(*again, "Button3").text().trimmed(), "Short");
}

TEST(MainForm, NoLanguagesPlaceholderIsStoredAsARelayAddress) {
    FormHarness harness;
    {
        auto form = harness.open();
        // In German the relay box shows the translated placeholder, while the file holds the
        // English "<Customized>" with relayOnFirstEntry set.
        form->onLanguageChosen(4);
        FormHarness::child<QComboBox>(*form, "ComboBox4").setCurrentIndex(4);
        EXPECT_EQ(FormHarness::child<QComboBox>(*form, "ComboBox1").currentText(), "<Benutzerdefiniert>");
        EXPECT_TRUE(form->close());
    }
    const Settings settings = harness.savedSettings();
    EXPECT_EQ(settings.relayText, "<Customized>");
    EXPECT_TRUE(settings.relayOnFirstEntry);
    auto again = harness.open();
    EXPECT_EQ(FormHarness::child<QComboBox>(*again, "ComboBox1").currentText(), "<Benutzerdefiniert>");
    // The placeholder comes back as the relay box's only item.
    EXPECT_EQ(FormHarness::child<QComboBox>(*again, "ComboBox1").count(), 1);
}

TEST(MainForm, LanguageChangeKeepsTheRelayAddressAndTheFixedLists) {
    if (const std::string missing = test::MissingAbility(test::Ability::kDesignFont); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    FormHarness harness;
    auto form = harness.open();
    auto& relay = FormHarness::child<QComboBox>(*form, "ComboBox1");
    auto& protocol = FormHarness::child<QComboBox>(*form, "ComboBox2");
    auto& languages = FormHarness::child<QComboBox>(*form, "ComboBox4");
    // The relay address, committed by leaving the edit, and the UDP protocol must both hold
    // through five language switches in the order 1, 4, 2, 3, 0.
    relay.setCurrentText("10.1.2.3");
    form->onRelayAddressLeft();
    protocol.setCurrentText("UDP");
    const QStringList protocols = {"TCP", "HttpCmd", "UDP"};
    // Each language is listed under its own name, so the language box must read the same in every
    // language.
    const QStringList ownNames = {"English", QString::fromUtf8("中文"), QString::fromUtf8("Français"),
                                  QString::fromUtf8("Português"), "Deutsch"};
    for (int index : {1, 4, 2, 3, 0}) {
        form->onLanguageChosen(index);
        EXPECT_EQ(relay.currentText(), "10.1.2.3") << index;
        // Two items in every language: a switch neither adds the address again nor drops it.
        EXPECT_EQ(relay.count(), 2) << index;
        EXPECT_EQ(protocol.currentText(), "UDP") << index;
        QStringList listed;
        for (int item = 0; item < protocol.count(); ++item) {
            listed << protocol.itemText(item);
        }
        EXPECT_EQ(listed, protocols) << index;
        listed.clear();
        for (int item = 0; item < languages.count(); ++item) {
            listed << languages.itemText(item);
        }
        EXPECT_EQ(listed, ownNames) << index;
        // The protocol box must fit its longest name, HttpCmd, plus 20 pixels.
        EXPECT_GE(protocol.width(), protocol.fontMetrics().horizontalAdvance("HttpCmd") + 20) << index;
    }
}

TEST(MainForm, TheWindowNeverShrinksPastItsSearchControls) {
    FormHarness harness;
    auto form = harness.open();
    // Shown so that resizing and layout act on a real window.
    form->show();
    for (int index : {0, 1, 2, 3, 4}) {
        form->onLanguageChosen(index);
        // 300 by 200 is below what the controls need; each search control must still lie fully
        // inside the window afterwards.
        form->resize(300, 200);
        QApplication::processEvents();
        for (const char* name : {"Button1", "Button2", "Label1", "CheckBox1", "GroupBox3"}) {
            const auto& control = *form->findChild<QWidget*>(name);
            const QRect shown(control.mapTo(form.get(), QPoint(0, 0)), control.size());
            EXPECT_TRUE(form->rect().contains(shown)) << name << " in language " << index;
        }
        EXPECT_GT(form->grid().height(), 100) << index;
        const auto& delay = FormHarness::child<QGroupBox>(*form, "GroupBox3");
        EXPECT_GE(delay.width(), delay.fontMetrics().horizontalAdvance(delay.title().trimmed()) + 16)
            << index;
        const auto& status = FormHarness::child<QLabel>(*form, "Label1");
        // The status label must fit a two-digit count followed by text 16 of the current language,
        // for example "24 " plus that text.
        const QString found = QString::fromStdString("24 " + form->texts().item(16));
        EXPECT_GE(status.width(), status.fontMetrics().horizontalAdvance(found)) << index;
        const QHeaderView& header = *form->grid().horizontalHeader();
        for (int column = 0; column < header.count(); ++column) {
            const QString title =
                form->grid().model()->headerData(column, Qt::Horizontal).toString().trimmed();
            // Every header section must fit its trimmed title plus 8 pixels.
            EXPECT_GE(header.sectionSize(column), header.fontMetrics().horizontalAdvance(title) + 8)
                << index << " column " << column;
        }
    }
}

TEST(MainForm, CloseIsRefusedWhileUpnpResultsArePendingAndTheRowsArriveAfterwards) {
    FormHarness harness;
    // The finder holds one camera entry at a fresh loopback address and keeps it back until
    // release() is called.
    const std::string camera = nodequest::testing::NextLoopbackAddress();
    auto finder =
        std::make_shared<testing::HeldUpnpFinder>(std::vector<UpnpEntry>{testing::AxisEntry(camera)}, true);
    harness.upnpFinder = finder;
    const sim::Fleet fleet = testing::TestFleet(3);
    Log simLog;
    const std::string relay = nodequest::testing::NextLoopbackAddress();
    // A relay server on another loopback address answers for three simulated devices.
    sim::RelayTcpServer relayServer(fleet, simLog);
    ASSERT_TRUE(relayServer.start(relay));
    auto form = harness.open();
    FormHarness::chooseRelay(*form, "TCP", relay);
    FormHarness::child<QCheckBox>(*form, "CheckBox1").setChecked(true);
    QSignalSpy finished(form.get(), &TMainForm::searchFinished);
    QTest::mouseClick(&FormHarness::child<QPushButton>(*form, "Button1"), Qt::LeftButton);
    // Gives the search time to start before the close attempt.
    QTest::qWait(300);

    // The settings file is deleted first, so finding it again proves the refused close still wrote
    // the settings.
    std::filesystem::remove(harness.folder / "settings" / std::string(kSettingsFileName));
    EXPECT_FALSE(form->close());
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes.front().title, "Warning");
    EXPECT_EQ(harness.boxes.front().text, "Searching Upnp Devices! Please wait.");
    EXPECT_TRUE(std::filesystem::exists(harness.folder / "settings" / std::string(kSettingsFileName)));

    // Released, the UPnP answer lets the search finish: row 0 plus three relay devices plus the
    // camera gives 5 grid rows and "4 device(s) found!".
    finder->release();
    ASSERT_TRUE(finished.wait(10000));
    const GridModel& grid = form->deviceTable().grid;
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(FormHarness::child<QLabel>(*form, "Label1").text(), "4 device(s) found!");
    int upnpRow = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        // The last row whose MAC is "NULL" is the camera's.
        upnpRow = grid.cell(kColMac, row) == "NULL" ? row : upnpRow;
    }
    ASSERT_GT(upnpRow, 0);
    FormHarness::clickRow(*form, upnpRow);
    // For the camera's row the device commands are hidden and Network Setup is disabled, while
    // close is now allowed.
    form->onMenuOpening();
    for (const char* hidden :
         {"SoftwareUpgrade1", "ConfigFileUpload1", "RestartDevice1", "FactoryDefault1"}) {
        EXPECT_FALSE(FormHarness::child<QAction>(*form, hidden).isVisible()) << hidden;
    }
    EXPECT_FALSE(FormHarness::child<QAction>(*form, "NetworkSetup1").isEnabled());
    EXPECT_TRUE(form->close());
}

struct CommandFileCase {
    const char* name;
    const char* text;
    int columns;
    const char* button;
    bool error;
};

class CommandFileStart : public ::testing::TestWithParam<CommandFileCase> {};

TEST_P(CommandFileStart, SetsTheColumnsAndTheQueryButton) {
    FormHarness harness;
    // The command file is written into the harness folder before open, since the window reads it
    // at start-up.
    std::ofstream(harness.folder / "NodequestGetConfig.txt") << GetParam().text;
    auto form = harness.open();
    EXPECT_EQ(form->deviceTable().grid.columnCount(), GetParam().columns);
    EXPECT_EQ(form->grid().model()->columnCount(), GetParam().columns);
    EXPECT_EQ(FormHarness::child<QPushButton>(*form, "Button2").text().trimmed(), GetParam().button);
    EXPECT_EQ(harness.boxes.size(), GetParam().error ? 1u : 0u);
}

// Two complete sections give 9 columns, one more than the 8 without a file, and ButtonName's
// button text; a section missing Compare gives one error box, 8 columns and the default "Get FW
// Ver." text. The lambda names each case after its `name` field.
INSTANTIATE_TEST_SUITE_P(
    Files, CommandFileStart,
    ::testing::Values(
        CommandFileCase{
            "TwoSections",
            "ButtonName:Read Date\nHeader:Orvantech\n[Date]\nCommand:/cgi-bin/admin/date.cgi?action=get\n"
            "ReplyFilter:None\nCompare:None\n[Time]\nCommand:/cgi-bin/time.cgi\nReplyFilter:None\n"
            "Compare:12\n",
            9, "Read Date", false},
        CommandFileCase{"MissingCompare",
                        "ButtonName:Read\n[Date]\nCommand:/a\nReplyFilter:None\nCompare:None\n"
                        "[Time]\nCommand:/b\nReplyFilter:None\n",
                        8, "Get FW Ver.", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest::gui
