#include "gui/widget_placement.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/labeled_edit.h"

namespace nodequest::gui {
namespace {

using K = ComponentKind;

// The language data finds controls by the names registered here and applies them from the last to the
// first, so the list must hold each control once, by its object name, in creation order.
TEST(WindowControls, RegistersEachControlOnceByItsObjectNameInCreationOrder) {
    QWidget window;
    WindowControls controls;
    QPushButton* button =
        controls.place<QPushButton>(&window, "Button1", K::Button, {4, 6, 80, 24}, "Search");
    QLabel* label = controls.add(new QLabel(&window), "Label1", K::Label);
    QLineEdit* edit = PlaceLabeledEdit(controls, &window, "LabeledEditIP", "IP Address", {16, 60, 150, 22});
    PlaceWidget<QLabel>(&window, "Separator", {0, 0, 6, 24}, ".");

    const std::vector<std::pair<std::string, K>> expected = {
        {"Button1", K::Button}, {"Label1", K::Label}, {"LabeledEditIP", K::LabeledEdit}};
    ASSERT_EQ(controls.components().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(controls.components()[index].name, expected[index].first) << index;
        EXPECT_EQ(controls.components()[index].kind, expected[index].second) << index;
    }
    EXPECT_EQ(window.findChild<QPushButton*>("Button1"), button);
    EXPECT_EQ(window.findChild<QLabel*>("Label1"), label);
    EXPECT_EQ(window.findChild<QLineEdit*>("LabeledEditIP"), edit);
    EXPECT_EQ(button->geometry(), QRect(4, 6, 80, 24));
    EXPECT_EQ(button->text(), "Search");
    EXPECT_EQ(EditLabelCaption(*edit), "IP Address");
}

}  // namespace
}  // namespace nodequest::gui
