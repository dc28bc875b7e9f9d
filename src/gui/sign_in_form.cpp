/*
 * Builds and runs the sign-in dialog. The constructor places the prompt, server, ID, password and
 * remember controls and applies the language texts. ask fills them from a SignInRequest, sizes the
 * prompt and server labels to their text, runs the dialog modally and reads the fields back into a
 * SignInAnswer. The Log in button and the Enter key both go through onLogIn. On an empty ID it
 * warns through the message box sink and keeps the dialog open; otherwise it closes the dialog
 * with result 1.
 */
#include "gui/sign_in_form.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widget_placement.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {

TSignInForm::TSignInForm(const LanguageData& languages, const std::string& language,
                         const MessageCatalogue& texts, MessageBoxSink messageBoxes, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_messageBoxes(std::move(messageBoxes)) {
    setObjectName("SignInForm");
    setWindowTitle("RIRoduvo");
    setFixedSize(282, 174);
    using K = ComponentKind;
    WindowControls controls;
    promptLabel = controls.place<QLabel>(this, "Label3", K::Label, {16, 12, 110, 18}, "IP");
    serverLabel = controls.place<QLabel>(this, "ServerLabel", K::Label, {130, 12, 140, 18}, "");
    controls.place<QLabel>(this, "Label1", K::Label, {16, 42, 80, 20}, "ID :");
    idEdit = controls.place<QLineEdit>(this, "IDEdit", K::Other, {100, 40, 160, 22});
    controls.place<QLabel>(this, "Label2", K::Label, {16, 74, 80, 20}, "Password :");
    passwordEdit = controls.place<QLineEdit>(this, "PWEdit", K::Other, {100, 72, 160, 22});
    passwordEdit->setEchoMode(QLineEdit::Password);
    auto* logIn = controls.place<QPushButton>(this, "LoginBtn", K::Button, {100, 104, 160, 26}, "Log in");
    rememberMeBox = controls.place<QCheckBox>(this, "RememberMeBox", K::CheckBox, {100, 140, 17, 17});
    controls.place<QLabel>(this, "Label4", K::Label, {120, 139, 150, 20}, "Keep me Signed-In");
    controls.place<QLabel>(this, "ErrorLabel", K::Label, {16, 156, 10, 10}, "");
    // Tab order runs ID, password, Log in, remember box, whatever order the controls were placed
    // in.
    setTabOrder(idEdit, passwordEdit);
    setTabOrder(passwordEdit, logIn);
    setTabOrder(logIn, rememberMeBox);
    connect(logIn, &QPushButton::clicked, this, &TSignInForm::onLogIn);
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "SignInForm", controls.components()));
}

void TSignInForm::onLogIn() {
    if (idEdit->text().isEmpty()) {
        m_messageBoxes(this, BoxIcon::None, ToQt(m_texts.item(item_key::kWarning)),
                       ToQt(m_texts.message(message_key::kIdRequired)));
        return;
    }
    // done(1) gives the exact result that ask tests; closing any other way ends with 0.
    done(1);
}

SignInAnswer TSignInForm::ask(const SignInRequest& request) {
    idEdit->setText(ToQt(request.id));
    passwordEdit->setText(ToQt(request.password));
    rememberMeBox->setChecked(request.remember);
    if (!request.topLabel.empty()) {
        promptLabel->setText(ToQt(request.topLabel));
    }
    // A hidden prompt is still measured by fitPromptAndServer, so the server label keeps its
    // place.
    promptLabel->setVisible(!request.topLabelHidden);
    serverLabel->setText(ToQt(request.server));
    fitPromptAndServer();
    // The fields are read back even after a cancel; only ok tells the caller whether to use them.
    const bool ok = exec() == 1;
    return SignInAnswer{ok, FromQt(idEdit->text()), FromQt(passwordEdit->text()), rememberMeBox->isChecked()};
}

// The prompt is longer than its design label in most languages: the server moves along beside it and the
// dialog grows to show both whole.
void TSignInForm::fitPromptAndServer() {
    // The width is at least the design's 110. For example, a 150 px prompt at x 16 puts the server
    // at x 170, at least 140 wide. Its right edge is then 309, so the dialog becomes max(282, 322)
    // = 322 px wide.
    const int promptWidth = std::max(110, promptLabel->sizeHint().width());
    promptLabel->resize(promptWidth, promptLabel->height());
    serverLabel->setGeometry(promptLabel->x() + promptWidth + 4, serverLabel->y(),
                             std::max(140, serverLabel->sizeHint().width()), serverLabel->height());
    setFixedSize(std::max(282, serverLabel->geometry().right() + 13), height());
}

void TSignInForm::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere, the password field included, goes through the ID check instead of QDialog's
    // default-button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onLogIn();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace nodequest::gui
