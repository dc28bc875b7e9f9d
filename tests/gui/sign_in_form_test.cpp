/*
 * Checks the sign-in dialog through its widgets. An empty ID is refused with one warning, whether
 * the login button is clicked or Enter is pressed in the password field, and closing the dialog is
 * not acceptance. ask() shows the prefilled request and returns what was typed, and the prompt and
 * server labels fit in five languages. Tests that call ask() queue their actions on a zero-delay
 * timer beforehand, so the actions run while ask() waits. The message box is a lambda that records
 * "title|text" or does nothing.
 */
#include "gui/sign_in_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace nodequest::gui {
namespace {

// One entry per case. name becomes the test's name suffix and id is what is typed. viaEnter picks
// Enter in the password field over a click on the button. accepted is the outcome expected.
struct SignInCase {
    const char* name;
    const char* id;
    bool viaEnter;
    bool accepted;
};

// Parameterised over SignInCase so that the same checks run for each way of entering each ID.
class SignInFormTest : public ::testing::TestWithParam<SignInCase> {};

TEST_P(SignInFormTest, AnEmptyIdIsRefusedWithAWarning) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue texts;
    texts.fill(languages, "English");
    std::vector<QString> shown;
    TSignInForm form(languages, "English", texts,
                     [&](QWidget*, BoxIcon, const QString& title, const QString& text) {
                         shown.push_back(title + "|" + text);
                     });
    form.show();
    // The password is always left empty, so acceptance depends on the ID alone.
    form.idEdit->setText(GetParam().id);
    form.passwordEdit->setText("");
    if (GetParam().viaEnter) {
        form.passwordEdit->setFocus();
        QTest::keyClick(form.passwordEdit, Qt::Key_Return);
    } else {
        QTest::mouseClick(form.findChild<QWidget*>("LoginBtn"), Qt::LeftButton);
    }
    // A result of 1 is acceptance. An accepted dialog closes, while a refused one stays visible
    // for another try.
    EXPECT_EQ(form.result() == 1, GetParam().accepted);
    EXPECT_EQ(form.isVisible(), !GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_TRUE(shown.empty());
    } else {
        // A refusal must show exactly one box, titled Warning and with the English text, since the
        // catalogue was filled for English.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), "Warning|ID is required.");
    }
    // The password field keeps masked echo whichever way the entry ended.
    EXPECT_EQ(form.passwordEdit->echoMode(), QLineEdit::Password);
}

// "SpaceByEnter" shows that a single space passes as an ID: only an empty ID is refused.
INSTANTIATE_TEST_SUITE_P(Entries, SignInFormTest,
                         ::testing::Values(SignInCase{"EmptyByButton", "", false, false},
                                           SignInCase{"EmptyByEnter", "", true, false},
                                           SignInCase{"SpaceByEnter", " ", true, true},
                                           SignInCase{"AdminByButton", "Admin", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignInForm, ClosingWithoutLoggingInIsNotAcceptance) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue texts;
    // The catalogue is left unfilled here. Only rejection is checked, so no message text is
    // needed.
    TSignInForm form(languages, "English", texts, [](QWidget*, BoxIcon, const QString&, const QString&) {});
    form.show();
    form.idEdit->setText("Admin");
    form.reject();
    EXPECT_NE(form.result(), 1);
}

TEST(SignInForm, AskShowsThePrefillAndReadsBackWhatTheOperatorTyped) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue texts;
    texts.fill(languages, "English");
    TSignInForm form(languages, "English", texts, [](QWidget*, BoxIcon, const QString&, const QString&) {});
    // Positional fields; by the checks below, these are ID, password, remember, prompt text,
    // whether the prompt is hidden, and server.
    SignInRequest request{"Admin", "9317", true, "Please Insert the ID/PW:", false, "10.0.0.7"};
    QString shownId;
    QString shownPassword;
    QString shownLabel;
    QTimer::singleShot(0, &form, [&] {
        shownId = form.idEdit->text();
        shownPassword = form.passwordEdit->text();
        shownLabel = form.promptLabel->text() + "|" + form.serverLabel->text();
        form.idEdit->setText("installer");
        form.passwordEdit->setText("secret");
        // Unticking the box shows that answer.remember is read from the dialog at the end, not
        // copied from the request's true.
        form.rememberMeBox->setChecked(false);
        QTest::keyClick(form.passwordEdit, Qt::Key_Return);
    });
    const SignInAnswer answer = form.ask(request);
    EXPECT_EQ(shownId, "Admin");
    EXPECT_EQ(shownPassword, "9317");
    EXPECT_EQ(shownLabel, "Please Insert the ID/PW:|10.0.0.7");
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.id, "installer");
    EXPECT_EQ(answer.password, "secret");
    EXPECT_FALSE(answer.remember);

    // The same form is asked again with the prompt hidden. Rejecting then gives an answer whose ok
    // is false.
    request.topLabelHidden = true;
    QTimer::singleShot(0, &form, [&] {
        shownLabel = form.promptLabel->isVisible() ? "shown" : "hidden";
        form.reject();
    });
    EXPECT_FALSE(form.ask(request).ok);
    EXPECT_EQ(shownLabel, "hidden");
}

// Runs ask() once per language with the catalogue's item 20 as prompt.
TEST(SignInForm, ThePromptAndTheServerShowWholeInEveryLanguage) {
    LanguageData languages;
    languages.loadBuiltin();
    for (const char* language : {"English", "Chinese", "French", "Portuguese", "German"}) {
        MessageCatalogue texts;
        texts.fill(languages, language);
        TSignInForm form(languages, language, texts,
                         [](QWidget*, BoxIcon, const QString&, const QString&) {});
        // Inside each dialog, both labels must be as wide as their text and lie within the dialog.
        // The prompt must also end at or before the point where the server label starts.
        SignInRequest request{"", "", false, texts.item(20), false, "192.168.100.200"};
        QTimer::singleShot(0, &form, [&] {
            for (const QLabel* label : {form.promptLabel, form.serverLabel}) {
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << language;
                EXPECT_TRUE(form.rect().contains(label->geometry())) << language;
            }
            EXPECT_LE(form.promptLabel->geometry().right(), form.serverLabel->x()) << language;
            form.reject();
        });
        form.ask(request);
    }
}

}  // namespace
}  // namespace nodequest::gui
