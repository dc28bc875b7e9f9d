// Searches from the main window against a simulated fleet on loopback, and what the grid does with the rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <map>

#include "gui/form_harness.h"
#include "gui/searched_form.h"
#include "gui/widget_texts.h"
#include "integration/loopback_helpers.h"
#include "platform/ipv4.h"
#include "sim/discovery_responder.h"
#include "sim/relay_tcp_server.h"
#include "support/file_size_limit.h"
#include "support/test_system.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;
using testing::SearchedForm;

// The grid's IP cells in row order.
std::vector<std::string> ipColumn(const TMainForm& form) {
    std::vector<std::string> ips;
    const GridModel& grid = form.deviceTable().grid;
    for (int row = 1; row < grid.rowCount(); ++row) {
        ips.push_back(grid.cell(kColIp, row));
    }
    return ips;
}

TEST(MainFormSearch, UdpRelaySearchListsTheFleetWhileTheWindowKeepsRunning) {
    FormHarness harness;
    const sim::Fleet fleet = testing::TestFleet(12);
    Log simLog;
    const std::string relay = nodequest::testing::NextLoopbackAddress();
    sim::DiscoveryResponder responder(fleet, {relay, 6666, 6667}, simLog);
    ASSERT_TRUE(responder.start());
    auto form = harness.open();
    FormHarness::chooseRelay(*form, "UDP", relay);

    int ticksWhileSearching = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { ticksWhileSearching += form->searchRunning() ? 1 : 0; });
    ticker.start(10);
    auto& button = FormHarness::child<QPushButton>(*form, "Button1");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), "Searching...");
    QSignalSpy finished(form.get(), &TMainForm::searchFinished);
    ASSERT_TRUE(finished.wait(15000));

    EXPECT_GT(ticksWhileSearching, 10) << "the event loop stalled during the search";
    EXPECT_EQ(form->deviceTable().devices.size(), 12u);
    EXPECT_EQ(FormHarness::child<QLabel>(*form, "Label1").text(), "12 device(s) found!");
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.text(), "Nodequest");
    EXPECT_TRUE(nodequest::testing::RowsAscendBy(form->deviceTable().grid, kColModel));
    EXPECT_EQ(FormHarness::selectedRows(*form), std::vector<int>{1});
    EXPECT_EQ(form->selection().currentRow(), 1);
    EXPECT_GE(responder.searchesAnswered(), 1);
}

TEST_F(SearchedForm, HeaderClicksSortByTheColumnAndFlipTheDirection) {
    clickTitle(kColIp);
    std::vector<std::string> descending = ipColumn(*form);
    EXPECT_EQ(form->selection().sortColumn(), kColIp);
    EXPECT_TRUE(form->selection().descending());
    clickTitle(kColIp);
    const std::vector<std::string> ascending = ipColumn(*form);
    EXPECT_TRUE(nodequest::testing::RowsAscendBy(form->deviceTable().grid, kColIp));
    EXPECT_EQ(ascending.front(), "10.40.0.2");
    EXPECT_EQ(ascending.back(), "10.40.0.13");
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
    EXPECT_EQ(form->grid().model()->index(0, kColIp).data().toString().toStdString(), ascending.front());
}

TEST_F(SearchedForm, FirstHeaderClickAfterASearchSortsDescending) {
    const QHeaderView& header = *form->grid().horizontalHeader();
    clickTitle(kColIp);
    ASSERT_TRUE(FormHarness::search(*form));
    EXPECT_TRUE(nodequest::testing::RowsAscendBy(form->deviceTable().grid, kColIp));
    EXPECT_EQ(header.sortIndicatorSection(), kColIp);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(kColIp);
    EXPECT_TRUE(form->selection().descending());
    EXPECT_EQ(ipColumn(*form).front(), "10.40.0.13");
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    clickTitle(kColName);
    EXPECT_EQ(header.sortIndicatorSection(), kColName);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(header.isSortIndicatorShown());
}

TEST_F(SearchedForm, PlainCtrlAndShiftClicksSelectRows) {
    struct Click {
        int row;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
    };
    const std::vector<Click> clicks = {
        {3, Qt::NoModifier, {3}},      {5, Qt::ControlModifier, {3, 5}},
        {3, Qt::ControlModifier, {5}}, {8, Qt::ShiftModifier, {3, 4, 5, 6, 7, 8}},
        {6, Qt::NoModifier, {6}},
    };
    for (const Click& click : clicks) {
        FormHarness::clickRow(*form, click.row, click.modifiers);
        EXPECT_EQ(FormHarness::selectedRows(*form), click.selected) << "after a click on row " << click.row;
    }
}

TEST_F(SearchedForm, CellsTakeTheColoursAndCursorOfTheirRows) {
    DeviceGrid& grid = form->grid();
    const auto background = [&](int row) { return grid.model()->index(row - 1, 2).data(Qt::BackgroundRole); };
    FormHarness::clickRow(*form, 3);
    FormHarness::clickRow(*form, 5, Qt::ControlModifier);
    FormHarness::clickRow(*form, 3, Qt::ControlModifier);
    EXPECT_EQ(background(5).value<QBrush>(), QApplication::palette().brush(QPalette::Highlight));
    EXPECT_EQ(background(3).value<QBrush>(), QApplication::palette().brush(QPalette::Button));
    EXPECT_FALSE(background(7).isValid());
    EXPECT_TRUE(grid.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid.model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());

    const QRect ipCell = grid.visualRect(grid.model()->index(1, kColIp));
    QTest::mouseMove(grid.viewport(), ipCell.center());
    EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(grid.viewport(), grid.visualRect(grid.model()->index(1, kColName)).center());
    EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SearchedForm, ContextMenuFollowsTheRowAndTheSelection) {
    const auto rowNamed = [&](const std::string& name) {
        const GridModel& grid = form->deviceTable().grid;
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (grid.cell(kColName, row) == name) {
                return row;
            }
        }
        return -1;
    };
    struct MenuCase {
        std::string name;
        bool secondRow;
        bool maintenance;  // upgrade, config upload and factory default
        bool restart;
        const char* setupCaption;
        bool browse;
    };
    const std::vector<MenuCase> cases = {
        {"DVR-Lobby", false, false, true, "Network Setup", true},
        {"Unit-00005", false, true, true, "Network Setup", true},
        {"Unit-00005", true, true, true, "Batch Network Setup", false},
    };
    for (const MenuCase& menuCase : cases) {
        FormHarness::clickRow(*form, rowNamed(menuCase.name));
        if (menuCase.secondRow) {
            FormHarness::clickRow(*form, rowNamed("Unit-00007"), Qt::ControlModifier);
        }
        form->onMenuOpening();
        SCOPED_TRACE(menuCase.name);
        EXPECT_EQ(action("SoftwareUpgrade1").isVisible(), menuCase.maintenance);
        EXPECT_EQ(action("ConfigFileUpload1").isVisible(), menuCase.maintenance);
        EXPECT_EQ(action("FactoryDefault1").isVisible(), menuCase.maintenance);
        EXPECT_EQ(action("RestartDevice1").isVisible(), menuCase.restart);
        EXPECT_EQ(action("NetworkSetup1").text(), menuCase.setupCaption);
        EXPECT_TRUE(action("NetworkSetup1").isEnabled());
        EXPECT_EQ(action("Browser1").isEnabled(), menuCase.browse);
        EXPECT_EQ(action("Info1").isEnabled(), menuCase.browse);
        EXPECT_FALSE(action("GetConfig1").isVisible());
        EXPECT_TRUE(action("E1").isVisible());
    }
}

TEST_F(SearchedForm, DoubleClickBrowsesTheDeviceOfTheRow) {
    FormHarness::clickRow(*form, 2);
    const tComUnitInfo* record = form->deviceTable().findRecord(form->deviceTable().grid.cell(kColIp, 2),
                                                                form->deviceTable().grid.cell(kColMac, 2));
    ASSERT_NE(record, nullptr);
    DeviceGrid& grid = form->grid();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.visualRect(grid.model()->index(1, 1)).center());
    ASSERT_EQ(harness.opened.size(), 1u);
    EXPECT_EQ(harness.opened.front().toStdString(), "http://" + std::string(fieldText(record->ip)) + ":" +
                                                        std::string(fieldText(record->trigger_port)));
    EXPECT_TRUE(harness.boxes.empty());
}

TEST_F(SearchedForm, BrowseWithoutAWebBrowserSaysSo) {
    harness.browserAvailable = false;
    FormHarness::clickRow(*form, 2);
    action("Browser1").trigger();
    ASSERT_EQ(harness.opened.size(), 1u);
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].title, "Warning");
    EXPECT_EQ(harness.boxes[0].text, "No web browser could open the device's page.\n" + harness.opened[0])
        << "the address is shown, to be typed or copied elsewhere";
}

TEST_F(SearchedForm, ExportAsksWhereStartingAtTheDatedNameAndSaysWhere) {
    action("E1").trigger();
    ASSERT_EQ(harness.saveProposals.size(), 1u);
    const std::filesystem::path proposed = FromQt(harness.saveProposals.front());
    EXPECT_EQ(proposed.parent_path(), harness.folder);
    EXPECT_TRUE(proposed.filename().string().starts_with("Nodequest_")) << proposed;
    EXPECT_EQ(proposed.extension(), ".csv");
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes.front().title, "Notice");
    EXPECT_EQ(harness.boxes.front().text, "Export finish.\n" + harness.saveProposals.front());
    std::ifstream file(proposed);
    ASSERT_TRUE(file) << proposed;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.front(), "Model,Project,Name,IP,Port,Netmask,MAC,Firmware,");
    const GridModel& grid = form->deviceTable().grid;
    EXPECT_EQ(lines[1].substr(0, grid.cell(kColModel, 1).size() + 1), grid.cell(kColModel, 1) + ",");
}

TEST_F(SearchedForm, ExportGoesWhereTheOperatorChoseOrNowhere) {
    const std::filesystem::path chosen = harness.folder / "site" / "lobby.csv";
    std::filesystem::create_directories(chosen.parent_path());
    harness.saveAnswers = {ToQt(chosen.string()), QString()};
    action("E1").trigger();
    EXPECT_TRUE(std::filesystem::exists(chosen));
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes.front().text, "Export finish.\n" + ToQt(chosen.string()));

    action("E1").trigger();  // cancelled
    EXPECT_EQ(harness.boxes.size(), 1u);
    ASSERT_EQ(harness.saveProposals.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(FromQt(harness.saveProposals.back())));
}

TEST_F(SearchedForm, ExportThatCannotBeWrittenSaysExportFail) {
    if (const std::string missing = test::MissingAbility(test::Ability::kFileSizeLimit); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const std::filesystem::path chosen = harness.folder / "lobby.csv";
    std::ofstream(chosen) << "earlier export\n";
    harness.saveAnswers = {ToQt((harness.folder / "missing" / "lobby.csv").string()), ToQt(chosen.string())};
    action("E1").trigger();
    {
        const test::FileSizeLimit fullDisk(64);
        action("E1").trigger();
    }
    ASSERT_EQ(harness.boxes.size(), 2u);
    for (const testing::ShownBox& box : harness.boxes) {
        EXPECT_EQ(box.title, "Warning");
        EXPECT_EQ(box.text, "Export fail.");
    }
    std::ifstream file(chosen);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "earlier export");
}

TEST_F(SearchedForm, ResultsAreShownWithoutTheDevicesLineBreak) {
    form->deviceTable().grid.setCell(kColFirmware, 1, "V2.1.7\r");
    form->showGrid();
    EXPECT_EQ(form->grid().model()->index(0, kColFirmware).data().toString(), "V2.1.7");
    EXPECT_EQ(form->deviceTable().grid.cell(kColFirmware, 1), "V2.1.7\r")
        << "kept for the rules that compare";
}

TEST_F(SearchedForm, DetailInfoShowsTheRecordOfTheCurrentRow) {
    FormHarness::clickRow(*form, 4);
    const GridModel& grid = form->deviceTable().grid;
    const tComUnitInfo* record = form->deviceTable().findRecord(grid.cell(kColIp, 4), grid.cell(kColMac, 4));
    ASSERT_NE(record, nullptr);
    std::map<std::string, QString> shown;
    std::vector<std::string> notSelectable;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown["caption"] = dialog->windowTitle();
        for (const char* edit :
             {"EditModel", "EditName", "EditIP", "EditPort", "EditMac", "EditGateway", "EditNote"}) {
            shown[edit] = dialog->findChild<QLineEdit*>(edit)->text();
        }
        // The operator can select and copy every field, and change none.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (!edit->isEnabled() || !edit->isReadOnly() || edit->focusPolicy() == Qt::NoFocus) {
                notSelectable.push_back(edit->objectName().toStdString());
            }
        }
        dialog->close();
    });
    action("Info1").trigger();
    EXPECT_EQ(shown["caption"], "Detail Info.");
    EXPECT_EQ(shown["EditModel"].toStdString(), fieldText(record->model));
    EXPECT_EQ(shown["EditName"].toStdString(), fieldText(record->name));
    EXPECT_EQ(shown["EditIP"].toStdString(), grid.cell(kColIp, 4));
    EXPECT_EQ(shown["EditPort"].toStdString(), fieldText(record->trigger_port));
    EXPECT_EQ(shown["EditMac"].toStdString(), grid.cell(kColMac, 4));
    EXPECT_EQ(shown["EditGateway"].toStdString(), fieldText(record->gateway));
    EXPECT_EQ(shown["EditNote"].toStdString(), fieldText(record->note));
    EXPECT_EQ(notSelectable, std::vector<std::string>{});
}

}  // namespace
}  // namespace nodequest::gui
