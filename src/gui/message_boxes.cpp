/*
 * Builds the message-box sink that windows call: each call opens a modal box owned by the given
 * widget, with a single OK button, and returns only once the operator has closed it.
 */
#include "gui/message_boxes.h"

#include <QMessageBox>

namespace nodequest::gui {

MessageBoxSink ModalMessageBoxes() {
    return [](QWidget* owner, BoxIcon icon, const QString& title, const QString& text) {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        box.setText(text);
        // BoxIcon::None, and any value not listed here, shows the box without an icon.
        box.setIcon(icon == BoxIcon::Error         ? QMessageBox::Critical
                    : icon == BoxIcon::Warning     ? QMessageBox::Warning
                    : icon == BoxIcon::Information ? QMessageBox::Information
                                                   : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    };
}

}  // namespace nodequest::gui
