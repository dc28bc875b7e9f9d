#include "gui/sign_in_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace nodequest::gui {
namespace {

struct SignInCase {
    const char* name;
    const char* id;
    bool viaEnter;
    bool accepted;
};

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
    form.IDEdit->setText(GetParam().id);
    form.PWEdit->setText("");
    if (GetParam().viaEnter) {
        form.PWEdit->setFocus();
        QTest::keyClick(form.PWEdit, Qt::Key_Return);
    } else {
        QTest::mouseClick(form.findChild<QWidget*>("LoginBtn"), Qt::LeftButton);
    }
    EXPECT_EQ(form.result() == 1, GetParam().accepted);
    EXPECT_EQ(form.isVisible(), !GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), "Warning|ID is required.");
    }
    EXPECT_EQ(form.PWEdit->echoMode(), QLineEdit::Password);
}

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
    TSignInForm form(languages, "English", texts, [](QWidget*, BoxIcon, const QString&, const QString&) {});
    form.show();
    form.IDEdit->setText("Admin");
    form.reject();
    EXPECT_NE(form.result(), 1);
}

}  // namespace
}  // namespace nodequest::gui
