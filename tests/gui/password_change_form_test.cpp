// The "Change Password..." dialog: what it gives, and what it refuses to start without.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui/password_change_form.h"

namespace nodequest::gui {
namespace {

// The form starts with user "admin" and a file chooser that always answers the same path. Until
// that chooser has been used, change() returns nothing and puts a reason naming the file into
// problem. accept() then leaves the dialog unaccepted and shows the reason in errorLabel.
TEST(PasswordChangeForm, GivesTheChangeOnlyWithAUserAFileAndATypedPasswordTwice) {
    TPasswordChangeForm form("admin", [](QWidget*, const QString&, const QString&, const QString&) {
        return QString("/tmp/site-passwords.csv");
    });
    EXPECT_EQ(form.userEdit->text(), "admin");
    std::string problem;
    EXPECT_FALSE(form.change(problem));  // no file yet
    EXPECT_NE(problem.find("file"), std::string::npos);
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.errorLabel->text().isEmpty());

    // Clicking the button runs the chooser given to the constructor, and the path it answers
    // becomes change->file.
    form.chooseFileButton->click();
    std::optional<PasswordChange> change = form.change(problem);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->user, "admin");
    EXPECT_FALSE(change->newPassword);  // generated per camera by default
    EXPECT_EQ(change->file.string(), "/tmp/site-passwords.csv");

    // Once typed passwords are chosen, change() needs a non-empty password that the repeat matches
    // exactly. Here an empty pair and "Str0ng!" against "Str0ng?" are both refused. The matching
    // pair is the last case, so change still holds it after the loop.
    form.typedRadio->setChecked(true);
    const struct {
        const char* password;
        const char* repeat;
        bool taken;
    } cases[] = {{"", "", false}, {"Str0ng!", "Str0ng?", false}, {"Str0ng!", "Str0ng!", true}};
    for (const auto& c : cases) {
        form.passwordEdit->setText(c.password);
        form.repeatEdit->setText(c.repeat);
        change = form.change(problem);
        EXPECT_EQ(change.has_value(), c.taken) << c.password << " / " << c.repeat;
    }
    EXPECT_EQ(change->newPassword, "Str0ng!");
    EXPECT_EQ(form.passwordEdit->echoMode(), QLineEdit::Password);

    // A user name made only of spaces is refused like an empty one, even though file and passwords
    // are in order.
    form.userEdit->setText("  ");
    EXPECT_FALSE(form.change(problem));
}

}  // namespace
}  // namespace nodequest::gui
