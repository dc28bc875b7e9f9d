/*
 * Supplies the modal OK/Cancel, save-file and open-file dialogs as sinks. It also lets
 * DialogSetupOperator answer a worker's sign-in and confirmation requests by running the dialogs
 * on the owner widget's thread, while the worker stays blocked until the operator has answered.
 */
#include "gui/operator_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include "gui/widget_texts.h"

namespace nodequest::gui {

QuestionSink ModalQuestions() {
    return [](QWidget* owner, BoxIcon icon, const QString& title, const QString& text) {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        box.setText(text);
        // Only Warning gets the warning icon; every other BoxIcon shows the information icon.
        box.setIcon(icon == BoxIcon::Warning ? QMessageBox::Warning : QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Anything other than OK, including Escape, returns false.
        return box.exec() == QMessageBox::Ok;
    };
}

SaveFileSink ModalSaveFile() {
    return [](QWidget* owner, const QString& caption, const QString& proposedPath, const QString& filter) {
        return QFileDialog::getSaveFileName(owner, caption, proposedPath, filter);
    };
}

FileChooser ModalOpenFile() {
    return [](QWidget* owner, const QString& caption, const QString& filter) {
        // Opens without a starting directory.
        return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
    };
}

void RunOnWidgetThread(QWidget* widget, const std::function<void()>& call) {
    // On the widget's own thread the call runs directly, because a blocking queued call made there
    // would wait on itself for ever.
    if (QThread::currentThread() == widget->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(widget, call, Qt::BlockingQueuedConnection);
}

SignInAnswer DialogSetupOperator::signIn(const SignInRequest& request) {
    SignInAnswer answer;
    // The answer is captured by reference and written on the widget's thread. RunOnWidgetThread
    // returns only after the call has run, so the answer is set by the time it is returned.
    RunOnWidgetThread(m_owner, [&] { answer = m_dialogs.signIn(m_owner, request); });
    return answer;
}

bool DialogSetupOperator::confirm(const OperatorMessage& question) {
    bool ok = false;
    RunOnWidgetThread(m_owner, [&] {
        ok = m_dialogs.questions(m_owner, BoxIcon::Information, ToQt(question.caption), ToQt(question.text));
    });
    return ok;
}

}  // namespace nodequest::gui
