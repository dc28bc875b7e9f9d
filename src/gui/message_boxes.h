#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace nodequest::gui {

enum class BoxIcon { None, Information, Warning, Error };

// Shows one message box with an OK button. Windows take it as a value so tests can see what the operator
// would have been shown without a modal box waiting for a click.
using MessageBoxSink =
    std::function<void(QWidget* owner, BoxIcon icon, const QString& title, const QString& text)>;

MessageBoxSink ModalMessageBoxes();

}  // namespace nodequest::gui
