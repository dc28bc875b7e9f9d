#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ui/language_apply.h"

class QWidget;

namespace nodequest::gui {

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// Applies the changes a language gives a window to its controls, found by object name; the window's
// own caption when the component is empty. Lists are replaced keeping the selected index where it
// still exists; no change signals fire while the texts are set.
void ApplyPropertyChanges(QWidget& window, const std::vector<PropertyChange>& changes);

}  // namespace nodequest::gui
