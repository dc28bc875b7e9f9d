/*
 * A dialog that asks for the user whose password changes, whether each camera gets a generated
 * password or one typed password, and the file that will keep the new passwords. change() turns
 * the inputs into a PasswordChange or reports the first problem it finds. accept() keeps the
 * dialog open while a problem remains and shows the problem under the form. ModalPasswordChange
 * wraps the dialog as a chooser that returns the change, or nothing when the operator cancels.
 */
#include "gui/password_change_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/widget_texts.h"
#include "platform/utf8_path.h"

namespace nodequest::gui {

TPasswordChangeForm::TPasswordChangeForm(const std::string& user, SaveFileSink saveFile, QWidget* parent)
    : QDialog(parent),
      userEdit(new QLineEdit(ToQt(user), this)),
      generateRadio(new QRadioButton("A strong password generated for each camera", this)),
      typedRadio(new QRadioButton("One new password for every camera:", this)),
      passwordEdit(new QLineEdit(this)),
      repeatEdit(new QLineEdit(this)),
      fileEdit(new QLineEdit(this)),
      chooseFileButton(new QPushButton("Choose...", this)),
      errorLabel(new QLabel(this)),
      m_saveFile(std::move(saveFile)) {
    setObjectName("PasswordChangeForm");
    setWindowTitle("Change Password");
    // A generated password is the default, so both password fields start disabled.
    generateRadio->setChecked(true);
    for (QLineEdit* secret : {passwordEdit, repeatEdit}) {
        secret->setEchoMode(QLineEdit::Password);
        secret->setEnabled(false);
        // toggled passes the checked state, so both fields are enabled exactly while the typed
        // option is chosen.
        connect(typedRadio, &QRadioButton::toggled, secret, &QLineEdit::setEnabled);
    }
    fileEdit->setPlaceholderText("where the new passwords are kept (CSV, readable by you only)");
    errorLabel->setStyleSheet("color: #b00020;");
    errorLabel->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow("User whose password changes:", userEdit);
    form->addRow(generateRadio);
    form->addRow(typedRadio);
    form->addRow("New password:", passwordEdit);
    form->addRow("Again:", repeatEdit);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit);
    fileRow->addWidget(chooseFileButton);
    form->addRow("Password file:", fileRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(errorLabel);
    layout->addWidget(buttons);
    setMinimumWidth(520);
    // The save dialog opens on the path already typed. A cancelled dialog returns an empty path
    // and leaves the field unchanged.
    connect(chooseFileButton, &QPushButton::clicked, this, [this] {
        const QString chosen = m_saveFile(this, "Password file", fileEdit->text(), "CSV (*.csv)");
        if (!chosen.isEmpty()) {
            fileEdit->setText(chosen);
        }
    });
    // The OK button goes through the overridden accept, so the inputs are checked before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TPasswordChangeForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPasswordChangeForm::reject);
}

// The user and file texts are trimmed; the password is not. Checks run in this order: user, typed
// password, file. The first failure sets problem and returns nothing.
std::optional<PasswordChange> TPasswordChangeForm::change(std::string& problem) const {
    PasswordChange change{FromQt(userEdit->text().trimmed()), std::nullopt,
                          PathFromUtf8(FromQt(fileEdit->text().trimmed()))};
    if (change.user.empty()) {
        problem = "Name the user whose password changes.";
        return std::nullopt;
    }
    if (typedRadio->isChecked()) {
        // The two entries are compared exactly, so "abc" and "abc " count as different.
        if (passwordEdit->text().isEmpty() || passwordEdit->text() != repeatEdit->text()) {
            problem = "Type the new password twice, the same both times.";
            return std::nullopt;
        }
        // Under the generated option newPassword stays empty (nullopt).
        change.newPassword = FromQt(passwordEdit->text());
    }
    if (change.file.empty()) {
        problem = "Choose the file that keeps the new passwords: without it they would be lost.";
        return std::nullopt;
    }
    return change;
}

void TPasswordChangeForm::accept() {
    std::string problem;
    if (!change(problem)) {
        errorLabel->setText(ToQt(problem));
        return;
    }
    QDialog::accept();
}

PasswordChangeChooser ModalPasswordChange(SaveFileSink saveFile) {
    return [saveFile](QWidget* owner, const std::string& user) -> std::optional<PasswordChange> {
        TPasswordChangeForm form(user, saveFile, owner);
        std::string problem;
        // change is called again on an accepted form. accept has already made sure it succeeds, so
        // problem is discarded.
        return form.exec() == QDialog::Accepted ? form.change(problem) : std::nullopt;
    };
}

}  // namespace nodequest::gui
