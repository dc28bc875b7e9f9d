/*
 * Builds the Set Time dialog and turns its widgets into a ClockSetting. The dialog opens with this
 * computer's time checked and the server edit disabled. Checking the NTP radio enables the server
 * edit, and checking read-only disables the time-zone box. setting() reads the widgets afresh on
 * each call, so both accept() and ModalClockChoice rebuild the value from them, and accept() keeps
 * the dialog open while setting() yields none.
 */
#include "gui/clock_choice_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/widget_texts.h"
#include "platform/time_zone.h"

namespace nodequest::gui {

TClockChoiceForm::TClockChoiceForm(QWidget* parent)
    : QDialog(parent),
      readOnlyRadio(new QRadioButton("Only read the clocks", this)),
      thisComputerRadio(new QRadioButton("Set them to this computer's time", this)),
      ntpRadio(new QRadioButton("Let them take the time from this NTP server:", this)),
      ntpServerEdit(new QLineEdit(this)),
      keepTimeZoneBox(new QCheckBox("Keep each camera's own time zone", this)),
      errorLabel(new QLabel(this)) {
    setObjectName("ClockChoiceForm");
    setWindowTitle("Set Time");
    thisComputerRadio->setChecked(true);
    ntpServerEdit->setPlaceholderText("pool.ntp.org or 192.168.1.1");
    ntpServerEdit->setEnabled(false);
    errorLabel->setStyleSheet("color: #b00020;");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{readOnlyRadio, thisComputerRadio, ntpRadio, ntpServerEdit,
                                         keepTimeZoneBox, errorLabel, buttons}) {
        layout->addWidget(widget);
    }
    // The edit follows the radio both ways: choosing another radio unchecks NTP and so disables
    // the server edit again.
    connect(ntpRadio, &QRadioButton::toggled, ntpServerEdit, &QLineEdit::setEnabled);
    // Only a set gives a time zone.
    connect(readOnlyRadio, &QRadioButton::toggled, keepTimeZoneBox, &QCheckBox::setDisabled);
    connect(buttons, &QDialogButtonBox::accepted, this, &TClockChoiceForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TClockChoiceForm::reject);
}

// The source stays at the struct's default unless the NTP or this-computer radio is checked. The
// time zone is filled in only when the source is not ReadOnly and the keep box is unchecked.
std::optional<ClockSetting> TClockChoiceForm::setting() const {
    ClockSetting setting;
    if (ntpRadio->isChecked()) {
        // The text is trimmed first, so " pool.ntp.org " is parsed as "pool.ntp.org". A text that
        // does not parse makes the whole setting none.
        const std::optional<NtpServer> server = ParseNtpServer(FromQt(ntpServerEdit->text().trimmed()));
        if (!server) {
            return std::nullopt;
        }
        setting.source = ClockSetting::Source::Ntp;
        setting.ntpServer = *server;
    } else if (thisComputerRadio->isChecked()) {
        setting.source = ClockSetting::Source::ThisComputer;
    }
    if (setting.source != ClockSetting::Source::ReadOnly && !keepTimeZoneBox->isChecked()) {
        setting.timeZone = ThisComputerTimeZone();
    }
    return setting;
}

// The only way setting() gives none is an unparseable NTP server. The label then quotes the raw,
// untrimmed text, and focus goes back to the edit for correction.
void TClockChoiceForm::accept() {
    if (!setting()) {
        errorLabel->setText("Not an IPv4 address or DNS name: " + ntpServerEdit->text());
        ntpServerEdit->setFocus();
        return;
    }
    QDialog::accept();
}

ClockChooser ModalClockChoice() {
    return [](QWidget* owner) -> std::optional<ClockSetting> {
        TClockChoiceForm form(owner);
        // Cancelling or closing the dialog gives none. After OK, setting() is read again, and
        // accept() has already made sure it has a value.
        return form.exec() == QDialog::Accepted ? form.setting() : std::nullopt;
    };
}

}  // namespace nodequest::gui
