#pragma once

#include <QString>
#include <functional>

#include "gui/message_boxes.h"
#include "netconfig/single_setup.h"

class QWidget;

namespace nodequest::gui {

// An OK/Cancel question; true when the operator chose OK.
using QuestionSink =
    std::function<bool(QWidget* owner, BoxIcon icon, const QString& title, const QString& text)>;
QuestionSink ModalQuestions();

// A save-file dialog opening on the proposed path; the chosen path, empty when the operator cancelled.
using SaveFileSink = std::function<QString(QWidget* owner, const QString& caption,
                                           const QString& proposedPath, const QString& filter)>;
SaveFileSink ModalSaveFile();

// Asks the operator for a file to open: its path, or an empty text when none was chosen.
using FileChooser = std::function<QString(QWidget* owner, const QString& caption, const QString& filter)>;
FileChooser ModalOpenFile();

// The sign-in dialog opened as the request fills it, and what the operator answered.
using SignInSink = std::function<SignInAnswer(QWidget* owner, const SignInRequest& request)>;

// Everything a window asks the operator. Windows take it as a value so tests can answer in their place.
struct OperatorDialogs {
    MessageBoxSink messageBoxes;
    QuestionSink questions;
    SignInSink signIn;
};

// The operator's side of a network setup running on a worker thread: every question is put to the
// operator on the owner's thread while the worker waits for the answer.
class DialogSetupOperator : public SetupOperator {
  public:
    DialogSetupOperator(QWidget* owner, OperatorDialogs dialogs)
        : m_owner(owner), m_dialogs(std::move(dialogs)) {}

    SignInAnswer signIn(const SignInRequest& request) override;
    bool confirm(const OperatorMessage& question) override;

  private:
    QWidget* m_owner;
    OperatorDialogs m_dialogs;
};

// Runs the call on the widget's thread and returns when it has run.
void RunOnWidgetThread(QWidget* widget, const std::function<void()>& call);

}  // namespace nodequest::gui
