#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "gui/form_harness.h"
#include "integration/loopback_helpers.h"
#include "sim/discovery_responder.h"

namespace nodequest::gui::testing {

// A searched main window over a simulated fleet behind a UDP relay on loopback; the devices answer
// setup packets and demand ID and password ("Admin" / "9317").
class SetupFleet : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto& device : fleet.devices) {
            setField(device.record.idpw, "1");
            setField(device.record.note, "static;V1.0;none");
        }
        responder = std::make_unique<sim::DiscoveryResponder>(fleet, sim::ResponderOptions{relay}, simLog);
        ASSERT_TRUE(responder->start());
        form = harness.open();
        FormHarness::chooseRelay(*form, "UDP", relay);
        ASSERT_TRUE(FormHarness::search(*form));
        ASSERT_EQ(form->deviceTable().devices.size(), fleet.devices.size());
    }

    // The main window's record of fleet device `index`.
    tComUnitInfo record(int index) const {
        const std::string mac(fieldText(fleet.devices[index].record.mac));
        for (const auto& listed : form->deviceTable().devices) {
            if (fieldText(listed.mac) == mac) {
                return listed;
            }
        }
        ADD_FAILURE() << "device " << index << " is not listed";
        return {};
    }

    // The address the simulated device has now.
    std::string addressNow(int index) const {
        return std::string(fieldText(responder->fleet().devices[index].record.ip));
    }

    FormHarness harness;
    sim::Fleet fleet = TestFleet(4);
    Log simLog;
    std::string relay = nodequest::testing::NextLoopbackAddress();
    std::unique_ptr<sim::DiscoveryResponder> responder;
    std::unique_ptr<TMainForm> form;
};

// Waits, with the event loop running, until the condition holds.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    return QTest::qWaitFor(condition, milliseconds);
}

// Shows the dialog as the active window so that focus moves as the operator would move it.
// The main window's own activation may still be on its way and take the focus back, so this waits until
// the dialog stays active.
inline bool ShowActive(QWidget& dialog) {
    dialog.show();
    for (int attempt = 0; attempt < 5; ++attempt) {
        dialog.activateWindow();
        if (QTest::qWaitForWindowActive(&dialog, 1000)) {
            QTest::qWait(50);
            if (dialog.isActiveWindow()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace nodequest::gui::testing
