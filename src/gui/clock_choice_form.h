#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "deviceops/onvif_clock_set.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace nodequest::gui {

// "Set Time": how the selected cameras' clocks are to be set (only read, this computer's time, or an NTP
// server) and whether each camera keeps its own time zone. OK is taken only with a server that can be
// given to the cameras.
class TClockChoiceForm : public QDialog {
    Q_OBJECT
  public:
    explicit TClockChoiceForm(QWidget* parent = nullptr);

    QRadioButton* readOnlyRadio;
    QRadioButton* thisComputerRadio;
    QRadioButton* ntpRadio;
    QLineEdit* ntpServerEdit;
    QCheckBox* keepTimeZoneBox;
    QLabel* errorLabel;

    // What was chosen; none while the NTP server is not an IPv4 address or DNS name.
    std::optional<ClockSetting> setting() const;
    void accept() override;
};

// Asks the operator; none when the dialog was cancelled.
using ClockChooser = std::function<std::optional<ClockSetting>(QWidget* owner)>;
ClockChooser ModalClockChoice();

}  // namespace nodequest::gui
