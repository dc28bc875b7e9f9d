#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gui/operator_dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nodequest::gui {

// What "Change Password..." is to do: the account whose password changes, one new password for every
// camera or none (a strong one generated for each), and the file that keeps the new passwords.
struct PasswordChange {
    std::string user;
    std::optional<std::string> newPassword;
    std::filesystem::path file;
};

// "Change Password...": asks for the account, the new password (typed twice) or a generated one per
// camera, and where the passwords are kept. OK is taken only with a user, a file, and a typed password
// that is not empty and matches its repetition.
class TPasswordChangeForm : public QDialog {
    Q_OBJECT
  public:
    TPasswordChangeForm(const std::string& user, SaveFileSink saveFile, QWidget* parent = nullptr);

    QLineEdit* userEdit;
    QRadioButton* generateRadio;
    QRadioButton* typedRadio;
    QLineEdit* passwordEdit;
    QLineEdit* repeatEdit;
    QLineEdit* fileEdit;
    QPushButton* chooseFileButton;
    QLabel* errorLabel;

    // What was asked for, or why it cannot be done yet.
    std::optional<PasswordChange> change(std::string& problem) const;
    void accept() override;

  private:
    SaveFileSink m_saveFile;
};

// Asks the operator, `user` prefilled; none when the dialog was cancelled.
using PasswordChangeChooser =
    std::function<std::optional<PasswordChange>(QWidget* owner, const std::string& user)>;
PasswordChangeChooser ModalPasswordChange(SaveFileSink saveFile);

}  // namespace nodequest::gui
