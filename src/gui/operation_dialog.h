#pragma once

#include <QDialog>

namespace nodequest::gui {

// A dialog whose work may be running on a worker: while it is, neither Escape nor the window's close
// button ends the dialog, because the worker may still ask the operator through it.
class OperationDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

    virtual bool busy() const = 0;
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace nodequest::gui
