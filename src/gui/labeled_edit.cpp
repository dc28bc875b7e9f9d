#include "gui/labeled_edit.h"

#include <QLabel>
#include <QLineEdit>

#include "gui/widget_placement.h"

namespace nodequest::gui {
namespace {

constexpr char kLabelSuffix[] = ".EditLabel";
constexpr int kLabelHeight = 16;

}  // namespace

QLineEdit* PlaceLabeledEdit(WindowControls& controls, QWidget* parent, const char* name, const char* caption,
                            QRect editGeometry) {
    const QString labelName = QString(name) + kLabelSuffix;
    auto* label = new QLabel(caption, parent);
    label->setObjectName(labelName);
    // The label is as wide as the edit and sits 2 px above it; an edit at y 100 gets its label at
    // y 82.
    label->setGeometry(editGeometry.x(), editGeometry.y() - kLabelHeight - 2, editGeometry.width(),
                       kLabelHeight);
    auto* edit = controls.place<QLineEdit>(parent, name, ComponentKind::LabeledEdit, editGeometry);
    label->setBuddy(edit);
    return edit;
}

void HideLabeledEdit(QLineEdit& edit) {
    edit.hide();
    // A missing label is skipped, so an edit placed without one hides just the same.
    if (auto* label = edit.parentWidget()->findChild<QLabel*>(edit.objectName() + kLabelSuffix)) {
        label->hide();
    }
}

QString EditLabelCaption(const QLineEdit& edit) {
    const auto* label = edit.parentWidget()->findChild<QLabel*>(edit.objectName() + kLabelSuffix);
    return label == nullptr ? QString() : label->text().trimmed();
}

std::vector<PropertyChange> WithEditLabels(std::vector<PropertyChange> changes) {
    for (PropertyChange& change : changes) {
        // Each such change is redirected to the label's component name with the plain "Caption"
        // property.
        if (change.property == "EditLabel.Caption") {
            change.component += kLabelSuffix;
            change.property = "Caption";
        }
    }
    return changes;
}

}  // namespace nodequest::gui
