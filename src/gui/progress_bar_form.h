#pragma once

#include <QDialog>
#include <string>

#include "common/language_data.h"

class QLabel;
class QProgressBar;

namespace nodequest::gui {

// `TProgressBarForm`, "Upload File": the bar and status label of an upload run. It has no close button
// and Escape does not close it: only the end of the run does, by accepting it.
class TProgressBarForm : public QDialog {
    Q_OBJECT
  public:
    TProgressBarForm(const LanguageData& languages, const std::string& language, QWidget* parent = nullptr);

    QProgressBar* bar;
    QLabel* statusLabel;

    void reject() override {}
};

}  // namespace nodequest::gui
