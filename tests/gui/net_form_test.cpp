// The single-device network setup dialog against simulated devices on loopback: the exchange with right and
// wrong credentials, the filters and the checks on leaving an edit, and a window that stays alive meanwhile.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include "gui/net_form.h"
#include "gui/setup_fleet.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;
using testing::SetupFleet;
using testing::WaitFor;

// Exercises TNetForm on SetupFleet's simulated devices, opening it directly on record(n) rather
// than through the menu. Sign-in answers are queued in harness.signInAnswers before Apply, and
// every box the dialog raises is collected in harness.boxes, so the tests read success, refusal
// and validation messages from there. apply() returns only once applyEnded has fired, and
// addressNow tells where the simulated device ended up, so each test can compare the dialog's
// outcome with the device itself. kSent is the notice shown after a successful exchange.
const QString kSent = "Control package sent.\nPlease try to re-search the device after one minute.";

class NetFormTest : public SetupFleet {
  protected:
    QLineEdit& edit(TNetForm& dialog, const char* name) {
        auto* widget = dialog.findChild<QLineEdit*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    // The main window's grid row showing the address.
    int rowOf(const std::string& ip) const {
        // Row 0 is skipped; device rows start at 1. Returns 0 with a recorded failure when no row
        // shows the address.
        for (int row = 1; row < form->deviceTable().grid.rowCount(); ++row) {
            if (form->deviceTable().grid.cell(kColIp, row) == ip) {
                return row;
            }
        }
        ADD_FAILURE() << ip << " is not shown";
        return 0;
    }

    // Presses Apply and waits until the exchange has ended.
    bool apply(TNetForm& dialog) {
        QSignalSpy ended(&dialog, &TNetForm::applyEnded);
        QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonApply"), Qt::LeftButton);
        // applyEnded may already have fired inside the click when the exchange ends quickly; the
        // count check covers that, otherwise it waits up to 10 s.
        return ended.count() > 0 || ended.wait(10000);
    }
};

TEST_F(NetFormTest, RightCredentialsMoveTheDeviceAndTheNextSearchFindsIt) {
    const int rowBefore = rowOf("10.40.0.3");
    TNetForm dialog(*form, record(1));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Network Setup");
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("RadioButtonStatic")->isChecked()) << "the note says static";
    EXPECT_EQ(edit(dialog, "LabeledEditIP").text(), "10.40.0.3");
    edit(dialog, "LabeledEditIP").setText("10.40.0.99");
    // A true first field confirms the sign-in and a false one cancels it, as the cancelled case
    // below shows; 9317 is the password the simulated devices accept.
    harness.signInAnswers.push_back({true, "Admin", "9317", false});

    ASSERT_TRUE(apply(dialog));
    ASSERT_FALSE(harness.boxes.empty());
    EXPECT_EQ(harness.boxes.back().text, kSent) << form->log().text();
    EXPECT_EQ(harness.boxes.back().title, "Notice");
    ASSERT_EQ(harness.signInRequests.size(), 1u);
    EXPECT_EQ(harness.signInRequests[0].topLabel, "Please Insert the ID/PW:");
    EXPECT_FALSE(dialog.isVisible()) << "a finished exchange closes the dialog";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(addressNow(1), "10.40.0.99");
    EXPECT_NE(form->deviceTable().findRecord("10.40.0.99", fieldText(fleet.devices[1].record.mac)), nullptr)
        << "the device's answer reaches the window's list";
    // Row and device counts stay at 4, and the row found before Apply now shows the new address.
    EXPECT_EQ(form->grid().model()->rowCount(), 4) << "the device's row moved with it; no row was added";
    EXPECT_EQ(form->deviceTable().devices.size(), 4u);
    EXPECT_EQ(form->deviceTable().grid.cell(kColIp, rowBefore), "10.40.0.99");

    // A fresh search must find the device only at its new address.
    ASSERT_TRUE(FormHarness::search(*form));
    EXPECT_NE(form->deviceTable().findRecord("10.40.0.99", fieldText(fleet.devices[1].record.mac)), nullptr);
    EXPECT_EQ(form->deviceTable().findRecord("10.40.0.3", fieldText(fleet.devices[1].record.mac)), nullptr);
}

TEST_F(NetFormTest, WrongCredentialsAreReportedAndWhatWasTypedStaysForAnotherTry) {
    TNetForm dialog(*form, record(2));
    dialog.show();
    dialog.findChild<QRadioButton*>("RadioButtonStatic")->click();
    edit(dialog, "LabeledEditIP").setText("10.40.0.98");
    edit(dialog, "LabeledEditDNS").setText("10.40.0.53");
    harness.signInAnswers.push_back({true, "Admin", "wrong", false});

    ASSERT_TRUE(apply(dialog));
    ASSERT_FALSE(harness.boxes.empty());
    EXPECT_EQ(harness.boxes.back().text, "Username or password Error.\nPlease check username & password.");
    // The refused attempt leaves record 2 at its old address, 10.40.0.4.
    EXPECT_EQ(addressNow(2), "10.40.0.4");
    EXPECT_TRUE(dialog.isVisible()) << "a refused password does not close the dialog";
    EXPECT_EQ(edit(dialog, "LabeledEditIP").text(), "10.40.0.98");
    EXPECT_EQ(edit(dialog, "LabeledEditDNS").text(), "10.40.0.53");

    harness.signInAnswers.push_back({true, "Admin", "9317", false});
    ASSERT_TRUE(apply(dialog));
    EXPECT_EQ(harness.boxes.back().text, kSent);
    EXPECT_EQ(addressNow(2), "10.40.0.98");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(NetFormTest, RefusedChecksAndCancelledSignInKeepTheDialogOpen) {
    TNetForm dialog(*form, record(0));
    dialog.show();
    edit(dialog, "LabeledEditNetmask").setText("255.255.0.255");
    ASSERT_TRUE(apply(dialog));
    ASSERT_EQ(harness.boxes.size(), 1u);
    EXPECT_EQ(harness.boxes[0].text, "Invalid Netmask.");
    EXPECT_TRUE(dialog.isVisible());

    edit(dialog, "LabeledEditNetmask").setText("255.255.255.0");
    edit(dialog, "LabeledEditIP").setText("10.40.0.5");  // another listed device's address
    ASSERT_TRUE(apply(dialog));
    ASSERT_EQ(harness.boxes.size(), 2u);
    EXPECT_EQ(harness.boxes[1].text, "IP address conflict");
    EXPECT_TRUE(harness.signInRequests.empty()) << "the conflict is told before a password is asked";

    edit(dialog, "LabeledEditIP").setText("10.40.0.97");
    // Cancelled sign-in: no new box, the dialog stays and record 0 keeps 10.40.0.2.
    harness.signInAnswers.push_back({false, "Admin", "9317", false});
    ASSERT_TRUE(apply(dialog));
    EXPECT_EQ(harness.boxes.size(), 2u) << "a cancelled sign-in says nothing";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(addressNow(0), "10.40.0.2");
}

TEST_F(NetFormTest, FiltersRemoveWhatDoesNotBelongAndKeepTheCaret) {
    TNetForm dialog(*form, record(0));
    ASSERT_TRUE(testing::ShowActive(dialog));
    QLineEdit& ip = edit(dialog, "LabeledEditIP");
    ip.setFocus();
    ip.setCursorPosition(5);
    // The letter typed at position 5 is dropped from the IP edit, leaving the text and caret
    // unchanged.
    QTest::keyClick(&ip, Qt::Key_L);
    EXPECT_EQ(ip.text(), "10.40.0.2");
    EXPECT_EQ(ip.cursorPosition(), 5) << "the caret stays where the letter was typed";

    QLineEdit& name = edit(dialog, "LabeledEditName");
    name.setText("Lobby, north");
    // setText works despite read-only, but the filter still removes the comma.
    EXPECT_EQ(name.text(), "Lobby north");
    EXPECT_TRUE(name.isReadOnly());
    name.setFocus();
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>("ButtonClose"))
        << "identity edits hand the focus to Close";

    dialog.findChild<QRadioButton*>("RadioButtonDhcp")->click();
    EXPECT_FALSE(ip.isEnabled()) << "DHCP leaves no address to edit";
    dialog.findChild<QRadioButton*>("RadioButtonStatic")->click();
    EXPECT_TRUE(ip.isEnabled());
}

TEST_F(NetFormTest, LeavingAnAddressEditChecksItAndReturnsTheFocus) {
    TNetForm dialog(*form, record(0));
    ASSERT_TRUE(testing::ShowActive(dialog));
    struct Case {
        const char* edit;
        const char* text;
        QString message;
    };
    const Case cases[] = {
        {"LabeledEditGateway", "10.1.1", "Invalid Gateway - [10.1.1]"},
        {"LabeledEditGateway", "10.9.9.1", "Unresonable Gateway - [10.9.9.1]"},
        {"LabeledEditNetmask", "255.255.255.255", "Invalid Netmask - [255.255.255.255]"},
        {"LabeledEditIP", "300.1.1.1", "Invalid IP Address - [300.1.1.1]"},
    };
    QLineEdit& dns = edit(dialog, "LabeledEditDNS");
    for (const Case& c : cases) {
        harness.boxes.clear();
        QLineEdit& checked = edit(dialog, c.edit);
        const QString before = checked.text();
        checked.setFocus();
        QTest::qWait(20);  // the check of the edit left before has run
        checked.setText(c.text);
        dns.setFocus();
        ASSERT_TRUE(WaitFor([&] { return !harness.boxes.empty(); }, 2000)) << c.edit << " " << c.text;
        // The extra wait lets any second box from the same focus change arrive and be counted.
        QTest::qWait(20);
        ASSERT_EQ(harness.boxes.size(), 1u);
        EXPECT_EQ(harness.boxes[0].text, c.message);
        EXPECT_EQ(harness.boxes[0].title, "Warning");
        EXPECT_EQ(QApplication::focusWidget(), &checked) << "the focus goes back to the edit";
        // The edit gets its old value back so the next case starts from valid addresses.
        checked.setText(before);
    }
    // harness.boxes still holds the IP case's box, so a total of 2 means one netmask warning and
    // no repeated warnings as focus is pulled back.
    edit(dialog, "LabeledEditNetmask").setFocus();
    edit(dialog, "LabeledEditNetmask").setText("255.255.255.255");
    edit(dialog, "LabeledEditGateway").setFocus();
    QTest::qWait(100);
    EXPECT_EQ(harness.boxes.size(), 2u) << "two refused edits do not pull the focus back and forth";
    edit(dialog, "LabeledEditNetmask").setText("255.255.255.0");
    harness.boxes.clear();
    // With the netmask valid again, leaving the gateway and netmask edits raises nothing.
    edit(dialog, "LabeledEditGateway").setFocus();
    dns.setFocus();
    QTest::qWait(50);
    EXPECT_TRUE(harness.boxes.empty()) << "valid addresses pass";
}

TEST_F(NetFormTest, MainWindowKeepsRunningWhileTheExchangeWaitsAndTheDialogCannotClose) {
    TNetForm dialog(*form, record(3));
    dialog.show();
    edit(dialog, "LabeledEditIP").setText("10.40.0.96");
    int ticksWhileBusy = 0;
    bool closeRefused = true;
    QTimer ticker;
    // The timer fires only while the event loop turns during apply; each busy tick tries both
    // close paths and checks that both buttons are disabled and the dialog stays visible.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (dialog.busy()) {
            ++ticksWhileBusy;
            closeRefused = closeRefused && !dialog.findChild<QPushButton*>("ButtonApply")->isEnabled() &&
                           !dialog.findChild<QPushButton*>("ButtonClose")->isEnabled();
            dialog.close();
            dialog.reject();
            closeRefused = closeRefused && dialog.isVisible();
        }
    });
    ticker.start(10);
    ASSERT_TRUE(apply(dialog));
    // More than 10 ticks at 10 ms spacing means the loop ran for over 100 ms while the exchange
    // was busy.
    EXPECT_GT(ticksWhileBusy, 10) << "the event loop stalled during the exchange";
    EXPECT_TRUE(closeRefused) << "the dialog closed or took input while busy";
    EXPECT_EQ(harness.boxes.back().text, kSent);
    EXPECT_EQ(addressNow(3), "10.40.0.96");
}

}  // namespace
}  // namespace nodequest::gui
