#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QTest>

#include "gui/form_harness.h"
#include "integration/loopback_helpers.h"
#include "sim/relay_tcp_server.h"

namespace nodequest::gui::testing {

// A main window that has listed a twelve-device fleet through a TCP relay on loopback.
class SearchedForm : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relayServer.start(relay));
        form = harness.open();
        FormHarness::chooseRelay(*form, "TCP", relay);
        ASSERT_TRUE(FormHarness::search(*form));
        ASSERT_EQ(form->deviceTable().devices.size(), 12u);
    }

    QAction& action(const char* name) { return FormHarness::child<QAction>(*form, name); }

    // A left click on the title of the column.
    void clickTitle(int column) {
        QHeaderView& header = *form->grid().horizontalHeader();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 4, header.height() / 2));
    }

    FormHarness harness;
    sim::Fleet fleet = TestFleet(12);
    Log simLog;
    std::string relay = nodequest::testing::NextLoopbackAddress();
    sim::RelayTcpServer relayServer{fleet, simLog};
    std::unique_ptr<TMainForm> form;
};

}  // namespace nodequest::gui::testing
