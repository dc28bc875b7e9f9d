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
    ProgressBar1 = place<QProgressBar>(this, "ProgressBar1", {16, 18, 328, 22});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    MsgLbl = place<QLabel>(this, "MsgLbl", {16, 54, 328, 22});
    MsgLbl->setAlignment(Qt::AlignCenter);
    const std::vector<WindowComponent> components = {{"ProgressBar1", ComponentKind::Other},
                                                     {"MsgLbl", ComponentKind::Label}};
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "ProgressBarForm", components));
}

}  // namespace nodequest::gui
