// The "Set Time" dialog: what each choice gives the cameras, and a server they could not use refused.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "gui/clock_choice_form.h"
#include "platform/time_zone.h"

namespace nodequest::gui {
namespace {

TEST(ClockChoiceForm, EachChoiceGivesItsSettingAndABadServerIsNotTaken) {
    TClockChoiceForm form;
    std::optional<ClockSetting> setting = form.setting();  // this computer's time and zone by default
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->source, ClockSetting::Source::ThisComputer);
    EXPECT_EQ(setting->timeZone, ThisComputerTimeZone());

    form.keepTimeZoneBox->setChecked(true);
    EXPECT_FALSE(form.setting()->timeZone);

    form.ntpRadio->setChecked(true);
    EXPECT_TRUE(form.ntpServerEdit->isEnabled());
    for (const char* bad : {"", "ntp..example", "300.1.1.1", "-bad.example"}) {
        form.ntpServerEdit->setText(bad);
        EXPECT_FALSE(form.setting()) << bad;
        form.accept();
        EXPECT_NE(form.result(), QDialog::Accepted) << bad;
        EXPECT_TRUE(form.errorLabel->text().startsWith("Not an IPv4 address or DNS name")) << bad;
    }
    form.ntpServerEdit->setText(" pool.ntp.org ");
    setting = form.setting();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->source, ClockSetting::Source::Ntp);
    EXPECT_EQ(setting->ntpServer.host, "pool.ntp.org");
    EXPECT_TRUE(setting->ntpServer.dnsName);

    form.readOnlyRadio->setChecked(true);
    EXPECT_FALSE(form.keepTimeZoneBox->isEnabled());
    form.keepTimeZoneBox->setChecked(false);
    setting = form.setting();
    EXPECT_EQ(setting->source, ClockSetting::Source::ReadOnly);
    EXPECT_FALSE(setting->timeZone);  // a read gives the camera nothing
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace nodequest::gui
