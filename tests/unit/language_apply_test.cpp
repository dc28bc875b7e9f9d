#include "ui/language_apply.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

LanguageData sample() {
    LanguageData data;
    data.load(
        {"[Info]\nLanguage=Test\n[MainForm]\nCaption=Window\nLeft=10\nLabel1.Caption=Status\n"
         "Label1.Top=12\nLabel1.Width=wide\nLabel1.Hint=ignored for labels\nButton1.Hint=Press me\n"
         "Box.Items.Strings2=second\nBox.Items.Strings1=first\nBox.Items.Strings4=gap\n"
         "Memo1.Lines.Strings1=line\nEdit.EditLabel.Caption=IP\nGrid.Items.Strings1=none\n"});
    return data;
}

TEST(LanguageApply, ChangesFollowEachComponentKind) {
    const std::vector<WindowComponent> components = {
        {"Label1", ComponentKind::Label},     {"Button1", ComponentKind::Button},
        {"Box", ComponentKind::ComboBox},     {"Memo1", ComponentKind::Memo},
        {"Edit", ComponentKind::LabeledEdit}, {"Grid", ComponentKind::StringGrid},
    };
    const std::vector<PropertyChange> expected = {
        {"", "Caption", "Window", {}},
        {"Edit", "EditLabel.Caption", "IP  ", {}},
        {"Memo1", "Lines.Strings", "", {"line"}},
        {"Box", "Items.Strings", "", {"first", "second"}},
        {"Button1", "Hint", "Press me", {}},
        {"Label1", "Caption", "Status  ", {}},
        {"Label1", "Top", "12", {}},
        {"Label1", "Width", "0", {}},
    };
    EXPECT_EQ(ApplyLanguage(sample(), "Test", "MainForm", components), expected);
}

TEST(LanguageApply, MissingLanguageOrWindowChangesNothing) {
    const std::vector<WindowComponent> components = {{"Label1", ComponentKind::Label}};
    EXPECT_TRUE(ApplyLanguage(sample(), "Absent", "MainForm", components).empty());
    EXPECT_TRUE(ApplyLanguage(sample(), "Test", "NetForm", components).empty());
}

TEST(LanguageApply, BuiltinGermanCaptionsEndWithTwoSpaces) {
    LanguageData data;
    data.loadBuiltin();
    const auto changes = ApplyLanguage(
        data, "German", "NetForm",
        {{"ButtonClose", ComponentKind::Button}, {"LabeledEditIP", ComponentKind::LabeledEdit}});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].text, "Netzwerkeinstellungen");
    EXPECT_EQ(changes[1].text, "IP-Adresse  ");
    EXPECT_EQ(changes[2].text, "Schließen  ");
}

}  // namespace
}  // namespace nodequest
