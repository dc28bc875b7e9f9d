/*
 * Builds the fixed-size upload progress dialog: a 0–100 bar and a centred status label placed
 * through WindowControls, then given the chosen language's texts.
 */
#include "gui/progress_bar_form.h"

#include <QLabel>
#include <QProgressBar>

#include "gui/widget_placement.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {

TProgressBarForm::TProgressBarForm(const LanguageData& languages, const std::string& language,
                                   QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setObjectName("ProgressBarForm");
    setWindowTitle("Upload File");
    setFixedSize(360, 96);
    WindowControls controls;
    bar = controls.place<QProgressBar>(this, "ProgressBar1", ComponentKind::Other, {16, 18, 328, 22});
    bar->setRange(0, 100);
    bar->setValue(0);
    statusLabel = controls.place<QLabel>(this, "MsgLbl", ComponentKind::Label, {16, 54, 328, 22});
    statusLabel->setAlignment(Qt::AlignCenter);
    // The language is applied after every control is placed, because it works on the components
    // WindowControls recorded.
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "ProgressBarForm", controls.components()));
}

}  // namespace nodequest::gui
