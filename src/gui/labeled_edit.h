#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "ui/language_apply.h"

class QLineEdit;
class QWidget;

namespace nodequest::gui {

class WindowControls;

// An edit with its caption label just above it, registered as a labelled edit; the label is the child
// "<name>.EditLabel".
QLineEdit* PlaceLabeledEdit(WindowControls& controls, QWidget* parent, const char* name, const char* caption,
                            QRect editGeometry);

// Hides the edit together with its label.
void HideLabeledEdit(QLineEdit& edit);

// The caption of an edit's label, without the padding the language data gives captions.
QString EditLabelCaption(const QLineEdit& edit);

// Language changes with each "EditLabel.Caption" aimed at the edit's label instead of the edit.
std::vector<PropertyChange> WithEditLabels(std::vector<PropertyChange> changes);

}  // namespace nodequest::gui
