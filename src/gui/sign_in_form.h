#pragma once

#include <QDialog>
#include <string>

#include "common/language_data.h"
#include "common/message_catalogue.h"
#include "gui/message_boxes.h"
#include "netconfig/single_setup.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace nodequest::gui {

// `TSignInForm`: asks for the device ID and password; an empty ID is refused. Accepted (result 1) only
// through Log in or the Enter key.
class TSignInForm : public QDialog {
    Q_OBJECT
  public:
    TSignInForm(const LanguageData& languages, const std::string& language, const MessageCatalogue& texts,
                MessageBoxSink messageBoxes, QWidget* parent = nullptr);

    QLineEdit* idEdit;
    QLineEdit* passwordEdit;
    QCheckBox* rememberMeBox;
    QLabel* promptLabel;  // "IP", or the prompt the request gives
    QLabel* serverLabel;

    // Log in, or the Enter key.
    void onLogIn();

    // Fills the dialog as the request says, shows it modally and reads it back.
    SignInAnswer ask(const SignInRequest& request);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void fitPromptAndServer();

    const MessageCatalogue& m_texts;
    MessageBoxSink m_messageBoxes;
};

}  // namespace nodequest::gui
