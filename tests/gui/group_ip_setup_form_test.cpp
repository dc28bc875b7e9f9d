// The batch network setup dialog: Assign, a static run against simulated devices on loopback with each
// row's outcome shown as it arrives, the octet edits, and Send API Cmd to simulated web servers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <map>
#include <set>

#include "gui/group_ip_setup_form.h"
#include "gui/setup_fleet.h"
#include "integration/cgi_fleet.h"
#include "integration/upload_fixtures.h"
#include "support/test_system.h"

namespace nodequest::gui {
namespace {

using testing::SetupFleet;
using testing::WaitFor;

template <typename Widget>
Widget& control(QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(name);
    if (widget == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return *widget;
}

std::vector<std::string> column(const GridModel& plan, int column) {
    std::vector<std::string> cells;
    for (int row = 1; row < plan.rowCount(); ++row) {
        cells.push_back(plan.cell(column, row));
    }
    return cells;
}

// Chooses what Assign fills, types the address into the octet edits and presses Assign.
void assign(QWidget& dialog, int field, const std::array<const char*, 4>& octets) {
    control<QComboBox>(dialog, "ComboBox2").setCurrentIndex(field);
    const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (int index = 0; index < 4; ++index) {
        control<QLineEdit>(dialog, names[index]).setText(octets[index]);
    }
    QTest::mouseClick(&control<QPushButton>(dialog, "Button1"), Qt::LeftButton);
}

class BatchFormTest : public SetupFleet {
  protected:
    std::vector<tComUnitInfo> allRecords() const {
        std::vector<tComUnitInfo> records;
        for (int index = 0; index < static_cast<int>(fleet.devices.size()); ++index) {
            records.push_back(record(index));
        }
        return records;
    }
};

TEST_F(BatchFormTest, AssignThenStaticRunGivesEveryRowItsOutcomeAsItArrives) {
    TGroupIpSetupForm dialog(*form, allRecords());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Batch Network Setup");
    EXPECT_FALSE(control<QPushButton>(dialog, "OKBtn").isEnabled());
    EXPECT_EQ(control<QPlainTextEdit>(dialog, "Memo1").toPlainText(),
              "10.40.0.2\n10.40.0.3\n10.40.0.4\n10.40.0.5");
    EXPECT_EQ(dialog.shownPlan().cell(kPlanAllocation, 0), "Static IP Allocation");

    assign(dialog, 0, {"10", "40", "0", "4"});
    EXPECT_EQ(column(dialog.shownPlan(), kPlanAllocation),
              (std::vector<std::string>{"10.40.0.6", "10.40.0.7", "10.40.0.8", "10.40.0.9"}))
        << "taken addresses are skipped";
    assign(dialog, 1, {"10", "41", "0", "1"});
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].text.left(17), "Invalid Gateway. ");
    EXPECT_EQ(column(dialog.shownPlan(), kPlanGateway)[0], "10.40.0.1") << "a refused gateway is not written";
    assign(dialog, 1, {"10", "40", "0", "254"});
    assign(dialog, 2, {"255", "255", "255", "0"});
    assign(dialog, 3, {"010", "40", "0", "53"});
    EXPECT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(column(dialog.shownPlan(), kPlanGateway), std::vector<std::string>(4, "10.40.0.254"));
    EXPECT_EQ(column(dialog.shownPlan(), kPlanDns), std::vector<std::string>(4, "10.40.0.53"));
    ASSERT_TRUE(control<QPushButton>(dialog, "OKBtn").isEnabled());

    std::vector<std::vector<std::string>> seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (dialog.busy()) {
            seen.push_back(column(dialog.shownPlan(), kPlanAllocation));
        }
    });
    watcher.start(20);
    QSignalSpy ended(&dialog, &TGroupIpSetupForm::runEnded);
    QTest::mouseClick(&control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    EXPECT_FALSE(control<QPushButton>(dialog, "CancelBtn").isEnabled()) << "no input while the run goes";
    ASSERT_TRUE(ended.wait(15000));

    const std::vector<std::string> outcomes(4, "Successfully allocated.");
    EXPECT_EQ(column(dialog.shownPlan(), kPlanAllocation), outcomes) << form->log().text();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::vector<std::string>& cells) {
        return cells[0] == "Successfully allocated." && cells[3] == "10.40.0.9";
    })) << "the first row's outcome was shown before the last row was sent";
    EXPECT_EQ(harness.boxes.back().text,
              "Control package sent.\nPlease try to re-search the device after one minute.");
    EXPECT_EQ(harness.signInRequests.size(), 1u) << "the devices demand ID and password";
    const std::set<std::string> addresses = {addressNow(0), addressNow(1), addressNow(2), addressNow(3)};
    EXPECT_EQ(addresses, (std::set<std::string>{"10.40.0.6", "10.40.0.7", "10.40.0.8", "10.40.0.9"}));
    EXPECT_EQ(form->deviceTable().devices.size(), 4u) << "the devices moved; none was added";
    ASSERT_EQ(form->grid().model()->rowCount(), 4);
    std::set<std::string> shown;
    for (int row = 1; row <= 4; ++row) {
        shown.insert(form->deviceTable().grid.cell(kColIp, row));
    }
    EXPECT_EQ(shown, addresses) << "each row shows its device's new address";
    EXPECT_FALSE(control<QRadioButton>(dialog, "DHCPRadio").isEnabled());
    EXPECT_FALSE(control<QPushButton>(dialog, "CancelBtn").isEnabled());
    EXPECT_TRUE(control<QPushButton>(dialog, "OKBtn").isEnabled());

    QTest::mouseClick(&control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); })) << "OK after the run closes the dialog";
}

TEST_F(BatchFormTest, LoadPlanFillsTheGridAndOkRunsItThenVerifies) {
    const auto mac = [&](int index) { return std::string(fieldText(fleet.devices[index].record.mac)); };
    const std::string subnet = ",255.255.255.0,10.40.0.1,10.40.0.1,";
    const testing_support::TempFile plan(
        "site_plan.csv", "MAC,IP,Netmask,Gateway,DNS,Label\n" + mac(0) + ",10.40.0.20" + subnet + "Door\n" +
                             mac(1) + ",10.40.0.21" + subnet + "Hall\n" + mac(3) + ",10.40.0.23" + subnet +
                             "Gate\n00:1E:AA:AA:AA:AA,10.40.0.24" + subnet + "Roof\n");
    TGroupIpSetupForm dialog(*form, {record(0), record(1), record(2)});
    dialog.show();
    ASSERT_NE(dialog.findChild<QPushButton*>("LoadPlanBtn"), nullptr);
    ASSERT_TRUE(dialog.loadPlan(plan.path()));
    std::map<std::string, std::string> planned;
    for (int row = 1; row <= 3; ++row) {
        planned[dialog.shownPlan().cell(kPlanMac, row)] = dialog.shownPlan().cell(kPlanAllocation, row);
    }
    EXPECT_EQ(planned, (std::map<std::string, std::string>{
                           {mac(0), "10.40.0.20"}, {mac(1), "10.40.0.21"}, {mac(2), addressNow(2)}}));
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].text.toStdString(), "Plan rows not filled in:\n" + mac(3) +
                                                       " (line 4): not selected\n00:1E:AA:AA:AA:AA (line 5): "
                                                       "not found");
    ASSERT_TRUE(control<QPushButton>(dialog, "OKBtn").isEnabled());

    QSignalSpy ended(&dialog, &TGroupIpSetupForm::runEnded);
    QTest::mouseClick(&control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(addressNow(0), "10.40.0.20");
    EXPECT_EQ(addressNow(1), "10.40.0.21");
    std::map<std::string, std::string> outcomes;
    for (int row = 1; row <= 3; ++row) {
        outcomes[dialog.shownPlan().cell(kPlanMac, row)] = dialog.shownPlan().cell(kPlanAllocation, row);
    }
    EXPECT_EQ(outcomes[mac(0)], "Successfully allocated. Verified.") << form->log().text();
    EXPECT_EQ(outcomes[mac(1)], "Successfully allocated. Verified.");
    EXPECT_EQ(outcomes[mac(2)], "Successfully allocated.") << "a row the plan does not name is not verified";

    const testing_support::TempFile bad("bad_plan.csv",
                                        "MAC,IP,Netmask,Gateway,DNS\n" + mac(0) + ",10.40.0\n");
    EXPECT_FALSE(dialog.loadPlan(bad.path()));
    EXPECT_EQ(harness.boxes.back().text.toStdString(),
              bad.path() + ":2: the IP \"10.40.0\" is no IPv4 address");
}

TEST_F(BatchFormTest, DhcpRunsOnlyAfterTheOperatorConfirms) {
    TGroupIpSetupForm dialog(*form, allRecords());
    dialog.show();
    QSignalSpy ended(&dialog, &TGroupIpSetupForm::runEnded);
    harness.questionAnswers = {false, true};
    control<QRadioButton>(dialog, "DHCPRadio").click();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(5000));
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_TRUE(harness.boxes[0].question);
    EXPECT_EQ(harness.boxes[0].title, "Notice!");
    EXPECT_EQ(dialog.shownPlan().cell(kPlanAllocation, 0), "DHCP Allocation Status");
    EXPECT_FALSE(control<QPushButton>(dialog, "Button1").isEnabled());
    EXPECT_TRUE(control<QRadioButton>(dialog, "StaticRadio").isEnabled()) << "nothing ran";

    control<QRadioButton>(dialog, "DHCPRadio").click();
    ASSERT_TRUE(ended.wait(15000));
    EXPECT_EQ(column(dialog.shownPlan(), kPlanAllocation),
              std::vector<std::string>(4, "Successfully allocated."));
    EXPECT_EQ(harness.signInRequests.size(), 1u);
    EXPECT_FALSE(control<QRadioButton>(dialog, "StaticRadio").isEnabled());
    EXPECT_FALSE(control<QPushButton>(dialog, "CancelBtn").isEnabled());
    EXPECT_EQ(std::string(fieldText(responder->fleet().devices[0].record.note)).rfind("dhcp;", 0), 0u);
}

TEST_F(BatchFormTest, OctetEditsTakeDigitsAndTheDotMovesOn) {
    TGroupIpSetupForm dialog(*form, allRecords());
    ASSERT_TRUE(testing::ShowActive(dialog));
    auto& first = control<QLineEdit>(dialog, "Edit1");
    first.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &first);
    QTest::keyClicks(&first, "1a0");
    EXPECT_EQ(first.text(), "10");
    QTest::keyClick(&first, Qt::Key_Period);
    EXPECT_EQ(QApplication::focusWidget(), &control<QLineEdit>(dialog, "Edit2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), &control<QLineEdit>(dialog, "Edit3"));
    QTest::keyClicks(&control<QLineEdit>(dialog, "Edit3"), "12345");
    EXPECT_EQ(control<QLineEdit>(dialog, "Edit3").text(), "123");

    control<QComboBox>(dialog, "ComboBox2").setCurrentIndex(2);
    EXPECT_TRUE(first.text().isEmpty()) << "another field empties the octets";
}

TEST_F(BatchFormTest, HeaderClickSortsThePlanAndMarksTheSortColumn) {
    std::vector<tComUnitInfo> records = allRecords();
    std::swap(records[0], records[2]);
    TGroupIpSetupForm dialog(*form, records);
    dialog.show();
    QHeaderView& header = *control<QTableView>(dialog, "StringGrid1").horizontalHeader();
    const auto clickTitle = [&](int column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 4, header.height() / 2));
    };
    const auto marked = [&](int column) {
        return header.model()->headerData(column, Qt::Horizontal, Qt::BackgroundRole).isValid();
    };
    EXPECT_TRUE(marked(kPlanNumber));
    clickTitle(kPlanFoundIp);
    EXPECT_EQ(column(dialog.shownPlan(), kPlanFoundIp),
              (std::vector<std::string>{"10.40.0.2", "10.40.0.3", "10.40.0.4", "10.40.0.5"}));
    EXPECT_TRUE(marked(kPlanFoundIp));
    EXPECT_FALSE(marked(kPlanNumber));
    clickTitle(kPlanFoundIp);
    EXPECT_EQ(column(dialog.shownPlan(), kPlanFoundIp),
              (std::vector<std::string>{"10.40.0.5", "10.40.0.4", "10.40.0.3", "10.40.0.2"}));
    EXPECT_EQ(column(dialog.shownPlan(), kPlanNumber), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// Devices with their web servers on loopback ports, listed as a search would list them.
std::vector<tComUnitInfo> WebDevices(testing_support::CgiFleet& servers, int count,
                                     std::vector<const sim::CgiServer*>& started) {
    std::vector<tComUnitInfo> records;
    for (int index = 0; index < count; ++index) {
        sim::CgiDeviceConfig config;
        for (int number = 0; number < 10; ++number) {
            config.pages["/cgi-bin/admin/set.cgi?ch=" + std::to_string(number)] = "OK\r\n";
        }
        const sim::CgiServer& server = servers.add(config);
        started.push_back(&server);
        tComUnitInfo record{};
        setField(record.model, "IPCam-200");
        setField(record.ip, "127.0.0.1");
        setField(record.trigger_port, std::to_string(server.port()));
        setField(record.mac, "00:0F:0D:00:00:0" + std::to_string(index + 1));
        setField(record.netmask, "255.0.0.0");
        records.push_back(record);
    }
    return records;
}

std::string SetCommandOf(const sim::CgiServer& server) {
    for (const std::string& request : server.requests()) {
        const std::size_t at = request.find("set.cgi?ch=");
        if (at != std::string::npos) {
            return request.substr(at, request.find(' ', at) - at);
        }
    }
    return {};
}

TEST(BatchFormApi, IncrementSendsConsecutiveNumbersAndShowsEachResult) {
    testing::FormHarness harness;
    auto form = harness.open();
    testing_support::CgiFleet servers;
    std::vector<const sim::CgiServer*> started;
    TGroupIpSetupForm dialog(*form, WebDevices(servers, 3, started));
    dialog.show();
    control<QLineEdit>(dialog, "Edit5").setText("cgi-bin/admin/set.cgi?ch=%d");
    control<QComboBox>(dialog, "ComboBox1").setCurrentIndex(2);  // Decrement
    control<QLineEdit>(dialog, "Edit6").setText("1");
    auto& send = control<QPushButton>(dialog, "Button2");
    QTest::mouseClick(&send, Qt::LeftButton);
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].text, "Number is too small to send cmd.");
    EXPECT_TRUE(harness.signInRequests.empty());
    EXPECT_TRUE(send.isEnabled());

    control<QComboBox>(dialog, "ComboBox1").setCurrentIndex(1);  // Increment
    control<QLineEdit>(dialog, "Edit6").setText("5");
    QSignalSpy ended(&dialog, &TGroupIpSetupForm::apiEnded);
    QTest::mouseClick(&send, Qt::LeftButton);
    EXPECT_EQ(send.text(), "Sending Cmd...");
    EXPECT_FALSE(send.isEnabled());
    ASSERT_TRUE(ended.wait(10000));

    EXPECT_EQ(column(dialog.shownPlan(), kPlanAllocation), std::vector<std::string>(3, "Send API Cmd OK"));
    std::vector<std::string> sent;
    for (int index = 0; index < 3; ++index) {
        sent.push_back(SetCommandOf(*started[index]));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"set.cgi?ch=5", "set.cgi?ch=6", "set.cgi?ch=7"}));
    EXPECT_EQ(send.text(), "Send API Cmd");
    EXPECT_TRUE(send.isEnabled());
    EXPECT_FALSE(control<QPushButton>(dialog, "OKBtn").isEnabled()) << "OK waits for Assign";
    EXPECT_EQ(harness.boxes.size(), 1u) << "no factory-default notice for this command";

    control<QLineEdit>(dialog, "Edit5").setText("cgi-bin/admin/factorydefault.cgi");
    QTest::mouseClick(&send, Qt::LeftButton);
    EXPECT_FALSE(dialog.close()) << "the dialog stays while the devices answer";
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(harness.boxes.back().text, "Factory default need to wait a few seconds to reboot system.");
    EXPECT_TRUE(dialog.close());
}

TEST_F(BatchFormTest, GrowsWithItsWindowAndShowsOnlyTitledColumns) {
    if (const std::string missing = test::MissingAbility(test::Ability::kDesignFont); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    TGroupIpSetupForm dialog(*form, allRecords());
    dialog.show();
    auto& grid = control<QTableView>(dialog, "StringGrid1");
    QApplication::processEvents();
    const QHeaderView& header = *grid.horizontalHeader();
    for (int section = 0; section < header.count(); ++section) {
        const QString title = grid.model()->headerData(section, Qt::Horizontal).toString();
        EXPECT_EQ(!header.isSectionHidden(section), !title.isEmpty()) << section;
        if (!header.isSectionHidden(section)) {
            EXPECT_GE(header.sectionSize(section), header.fontMetrics().horizontalAdvance(title)) << section;
        }
    }
    const QSize designed = dialog.size();
    const QRect gridBefore = grid.geometry();
    const auto& cancel = control<QWidget>(dialog, "CancelBtn");
    const auto gapRightOfCancel = [&] { return dialog.width() - cancel.mapTo(&dialog, QPoint(0, 0)).x(); };
    const int gapBefore = gapRightOfCancel();
    dialog.resize(designed + QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(grid.width(), gridBefore.width() + 300);
    EXPECT_EQ(grid.height(), gridBefore.height() + 200);
    for (const char* name : {"OKBtn", "CancelBtn", "Button2", "Memo1", "Edit5"}) {
        const auto& shown = control<QWidget>(dialog, name);
        EXPECT_TRUE(dialog.rect().contains(QRect(shown.mapTo(&dialog, QPoint(0, 0)), shown.size()))) << name;
    }
    EXPECT_EQ(gapRightOfCancel(), gapBefore) << "Cancel keeps its place at the right edge";
    EXPECT_GT(header.sectionSize(kPlanDns), 109) << "the last column takes the room";
}

}  // namespace
}  // namespace nodequest::gui
