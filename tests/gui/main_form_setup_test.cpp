// "Network Setup" from the grid's menu: the single-device dialog for one row, the batch dialog for several.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include "gui/group_ip_setup_form.h"
#include "gui/net_form.h"
#include "gui/setup_fleet.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;

// Drives the grid's Network Setup menu item and checks which dialog it opens for the current
// selection. networkSetup starts a 10 ms timer before triggering the action, because the action
// runs the dialog modally and returns only after it closes. The timer callback therefore does the
// looking: it records whether the grid was disabled, hands the dialog to the caller's check and
// rejects it. The tests select one row, then extend with Shift to rows 2 to 4, and finally mark
// row 1 with a "NULL" MAC to see that no dialog opens at all.
class NetworkSetupDispatch : public testing::SetupFleet {
  protected:
    // Triggers the menu item; `look` sees the dialog that opened (nullptr when none did), which is then
    // closed.
    void networkSetup(const std::function<void(QDialog*)>& look) {
        QDialog* opened = nullptr;
        bool gridDisabled = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Only the first modal dialog seen is taken; later ticks do nothing, so `look` runs
            // once per call.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && !opened) {
                opened = dialog;
                gridDisabled = !form->grid().isEnabled();
                look(dialog);
                dialog->reject();
            }
        });
        poll.start(10);
        FormHarness::child<QAction>(*form, "NetworkSetup1").trigger();
        // When no dialog opened, `look` still runs, with nullptr, after trigger returns, so the
        // caller's expectation is always checked.
        if (opened == nullptr) {
            look(nullptr);
        } else {
            EXPECT_TRUE(gridDisabled) << "the grid is disabled while the dialog is open";
        }
        EXPECT_TRUE(form->grid().isEnabled());
    }
};

TEST_F(NetworkSetupDispatch, OneRowOpensItsDeviceAndSeveralRowsTheBatch) {
    FormHarness::clickRow(*form, 2);
    const std::string ip = form->deviceTable().grid.cell(kColIp, 2);
    const std::string mac = form->deviceTable().grid.cell(kColMac, 2);
    networkSetup([&](QDialog* dialog) {
        auto* single = qobject_cast<TNetForm*>(dialog);
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->findChild<QLineEdit*>("LabeledEditMac")->text().toStdString(), mac);
        EXPECT_EQ(single->findChild<QLineEdit*>("LabeledEditIP")->text().toStdString(), ip);
    });
    EXPECT_TRUE(form->log().contains(ip));

    // Shift-click from row 2 to row 4 selects rows 2, 3 and 4; plan rows 1 to 3 hold them in
    // order, so plan row r is compared with grid row r + 1 and plan row 0 is not compared.
    FormHarness::clickRow(*form, 4, Qt::ShiftModifier);
    networkSetup([&](QDialog* dialog) {
        auto* batch = qobject_cast<TGroupIpSetupForm*>(dialog);
        ASSERT_NE(batch, nullptr);
        const GridModel& plan = batch->shownPlan();
        ASSERT_EQ(plan.rowCount(), 4);
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(plan.cell(kPlanFoundIp, row), form->deviceTable().grid.cell(kColIp, row + 1));
            EXPECT_EQ(plan.cell(kPlanMac, row), form->deviceTable().grid.cell(kColMac, row + 1));
        }
    });
}

TEST_F(NetworkSetupDispatch, UpnpRowOpensNothing) {
    FormHarness::clickRow(*form, 1);
    DeviceTable& table = form->deviceTable();
    // Both the grid cell and the matching device record get the "NULL" MAC, so the row reads the
    // same whichever of the two the menu consults.
    table.grid.setCell(kColMac, 1, "NULL");
    for (auto& listed : table.devices) {
        if (fieldText(listed.ip) == table.grid.cell(kColIp, 1)) {
            setField(listed.mac, "NULL");
        }
    }
    networkSetup([](QDialog* dialog) { EXPECT_EQ(dialog, nullptr); });
}

}  // namespace
}  // namespace nodequest::gui
