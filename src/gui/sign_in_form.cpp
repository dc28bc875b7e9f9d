#include "gui/sign_in_form.h"

#include "gui/widget_placement.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widget_texts.h"

namespace nodequest::gui {
namespace {

constexpr int kIdRequired = 1;

}  // namespace

TSignInForm::TSignInForm(const LanguageData& languages, const std::string& language,
                         const MessageCatalogue& texts, MessageBoxSink messageBoxes, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_messageBoxes(std::move(messageBoxes)) {
    setObjectName("SignInForm");
    setWindowTitle("RIRoduvo");
    setFixedSize(282, 174);
    Label3 = place<QLabel>(this, "Label3", {16, 12, 110, 18}, "IP");
    ServerLabel = place<QLabel>(this, "ServerLabel", {130, 12, 140, 18}, "");
    place<QLabel>(this, "Label1", {16, 42, 80, 20}, "ID :");
    IDEdit = place<QLineEdit>(this, "IDEdit", {100, 40, 160, 22});
    place<QLabel>(this, "Label2", {16, 74, 80, 20}, "Password :");
    PWEdit = place<QLineEdit>(this, "PWEdit", {100, 72, 160, 22});
    PWEdit->setEchoMode(QLineEdit::Password);
    auto* login = place<QPushButton>(this, "LoginBtn", {100, 104, 160, 26}, "Log in");
    RememberMeBox = place<QCheckBox>(this, "RememberMeBox", {100, 140, 17, 17});
    place<QLabel>(this, "Label4", {120, 139, 150, 20}, "Keep me Signed-In");
    place<QLabel>(this, "ErrorLabel", {16, 156, 10, 10}, "");
    setTabOrder(IDEdit, PWEdit);
    setTabOrder(PWEdit, login);
    setTabOrder(login, RememberMeBox);
    connect(login, &QPushButton::clicked, this, &TSignInForm::LoginBtnClick);
    const std::vector<WindowComponent> components = {
        {"Label3", ComponentKind::Label},    {"ServerLabel", ComponentKind::Label},
        {"Label1", ComponentKind::Label},    {"IDEdit", ComponentKind::Other},
        {"Label2", ComponentKind::Label},    {"PWEdit", ComponentKind::Other},
        {"LoginBtn", ComponentKind::Button}, {"RememberMeBox", ComponentKind::CheckBox},
        {"Label4", ComponentKind::Label},    {"ErrorLabel", ComponentKind::Label}};
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "SignInForm", components));
}

void TSignInForm::LoginBtnClick() {
    if (IDEdit->text().isEmpty()) {
        m_messageBoxes(this, BoxIcon::None, ToQt(m_texts.item(1)), ToQt(m_texts.message(kIdRequired)));
        return;
    }
    done(1);
}

SignInAnswer TSignInForm::ask(const SignInRequest& request) {
    IDEdit->setText(ToQt(request.id));
    PWEdit->setText(ToQt(request.password));
    RememberMeBox->setChecked(request.remember);
    if (!request.topLabel.empty()) {
        Label3->setText(ToQt(request.topLabel));
    }
    Label3->setVisible(!request.topLabelHidden);
    ServerLabel->setText(ToQt(request.server));
    fitPromptAndServer();
    const bool ok = exec() == 1;
    return SignInAnswer{ok, FromQt(IDEdit->text()), FromQt(PWEdit->text()), RememberMeBox->isChecked()};
}

// The prompt is longer than its design label in most languages: the server moves along beside it and the
// dialog grows to show both whole.
void TSignInForm::fitPromptAndServer() {
    const int promptWidth = std::max(110, Label3->sizeHint().width());
    Label3->resize(promptWidth, Label3->height());
    ServerLabel->setGeometry(Label3->x() + promptWidth + 4, ServerLabel->y(),
                             std::max(140, ServerLabel->sizeHint().width()), ServerLabel->height());
    setFixedSize(std::max(282, ServerLabel->geometry().right() + 13), height());
}

void TSignInForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        LoginBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace nodequest::gui
