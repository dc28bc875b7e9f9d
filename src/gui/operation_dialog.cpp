/*
 * While busy() is true, reject and closeEvent return without closing, so neither Escape nor the
 * window's close button ends the dialog.
 */
#include "gui/operation_dialog.h"

#include <QCloseEvent>

namespace nodequest::gui {

void OperationDialog::reject() {
    if (!busy()) {
        QDialog::reject();
    }
}

void OperationDialog::closeEvent(QCloseEvent* event) {
    if (busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace nodequest::gui
