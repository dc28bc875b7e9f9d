// The device grid driven as an operator drives it: what is drawn as selected against what the commands use.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "gui/searched_form.h"

namespace nodequest::gui {
namespace {

using testing::FormHarness;
using testing::SearchedForm;

QPoint centreOfRow(DeviceGrid& grid, int row) {
    return grid.visualRect(grid.model()->index(row - 1, 1)).center();
}

void sendMouse(DeviceGrid& grid, QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint position = centreOfRow(grid, row);
    QMouseEvent event(type, position, grid.viewport()->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(grid.viewport(), &event);
}

void turnWheel(DeviceGrid& grid, bool down) {
    const QPoint position = centreOfRow(grid, 1);
    QWheelEvent event(position, grid.viewport()->mapToGlobal(position), {}, QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &event);
}

// The rows drawn in the highlight colour.
std::vector<int> drawnRows(TMainForm& form) {
    std::vector<int> rows;
    const QBrush highlight = QApplication::palette().brush(QPalette::Highlight);
    for (int row = 1; row < form.deviceTable().grid.rowCount(); ++row) {
        const QVariant background = form.grid().model()->index(row - 1, kColName).data(Qt::BackgroundRole);
        if (background.isValid() && background.value<QBrush>() == highlight) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The rows the commands act on, in row order: a row listed twice counts twice.
std::vector<int> commandRows(const TMainForm& form) {
    std::vector<int> rows = FormHarness::selectedRows(form);
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(SearchedForm, DrawnSelectionIsWhatTheCommandsUse) {
    DeviceGrid& grid = form->grid();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [&, row, modifiers] { FormHarness::clickRow(*form, row, modifiers); };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"click", click(3)},
        {"ctrl adds", click(5, Qt::ControlModifier)},
        {"ctrl removes", click(3, Qt::ControlModifier)},
        {"shift range from the removed row", click(8, Qt::ShiftModifier)},
        {"click", click(6)},
        {"shift range", click(9, Qt::ShiftModifier)},
        {"title click", [&] { clickTitle(kColIp); }},
        {"wheel down", [&] { turnWheel(grid, true); }},
        {"up key", [&] { QTest::keyClick(&grid, Qt::Key_Up); }},
        {"ctrl adds", click(4, Qt::ControlModifier)},
        {"drag",
         [&] {
             sendMouse(grid, QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
             sendMouse(grid, QEvent::MouseMove, 6, Qt::NoButton, Qt::LeftButton);
             sendMouse(grid, QEvent::MouseButtonRelease, 6, Qt::LeftButton, Qt::NoButton);
         }},
        {"wheel up", [&] { turnWheel(grid, false); }},
        {"title click", [&] { clickTitle(kColName); }},
        {"new search", [&] { ASSERT_TRUE(FormHarness::search(*form)); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(std::string("after: ") + name);
        step();
        const std::vector<int> rows = commandRows(*form);
        EXPECT_EQ(drawnRows(*form), rows);
        form->onMenuOpening();
        if (rows.empty()) {
            EXPECT_FALSE(action("Info1").isEnabled());
            EXPECT_FALSE(action("Browser1").isEnabled());
            EXPECT_FALSE(action("NetworkSetup1").isEnabled());
        } else if (rows.size() == 1) {
            EXPECT_EQ(form->selection().currentRow(), rows.front());
            EXPECT_TRUE(action("Info1").isEnabled());
        } else {
            EXPECT_TRUE(form->selection().isSelected(form->selection().currentRow()));
            EXPECT_EQ(action("NetworkSetup1").text(), "Batch Network Setup");
        }
    }
}

TEST_F(SearchedForm, EveryMouseMoveTakesTheModifierKeysAsTheyAre) {
    DeviceGrid& grid = form->grid();
    FormHarness::clickRow(*form, 5, Qt::ControlModifier);
    EXPECT_TRUE(form->selection().modifierFlag());
    sendMouse(grid, QEvent::MouseMove, 7, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(form->selection().modifierFlag());
    sendMouse(grid, QEvent::MouseMove, 8, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_TRUE(form->selection().modifierFlag());
    EXPECT_EQ(FormHarness::selectedRows(*form), (std::vector<int>{1, 5}))
        << "moves without the button select nothing";
}

TEST(DeviceGrid, EmptyGridOffersNoDeviceCommands) {
    FormHarness harness;
    auto form = harness.open();
    FormHarness::clickRow(*form, 1);
    form->onMenuOpening();
    for (const char* name : {"Info1", "Browser1", "NetworkSetup1"}) {
        EXPECT_FALSE(FormHarness::child<QAction>(*form, name).isEnabled()) << name;
    }
    EXPECT_TRUE(FormHarness::child<QAction>(*form, "E1").isEnabled());
}

}  // namespace
}  // namespace nodequest::gui
