/*
 * Applies a language's property changes to a window's controls and converts text between UTF-8
 * std::string and QString. Each change finds its target by object name, or uses the window itself
 * when the component is empty. The target's signals are blocked, and the ending of the property
 * name decides what is set: a list, a caption, a tooltip or one geometry edge. A target that is
 * not one of the widget kinds tested is left unchanged.
 */
#include "gui/widget_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace nodequest::gui {
namespace {

// The kinds are tried in this order; an object of none of them keeps its text.
void setCaption(QObject& target, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(&target)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(&target)) {
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(&target)) {
        label->setText(text);
    } else if (auto* action = qobject_cast<QAction*>(&target)) {
        action->setText(text);
    }
}

void setItems(QObject& target, const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) {
        list << ToQt(item);
    }
    if (auto* box = qobject_cast<QComboBox*>(&target)) {
        // Read before clear(), which resets the index.
        const int index = box->currentIndex();
        // A typed text (a relay address) is not an entry of the list and stays in an editable box.
        const QString typed =
            box->isEditable() && box->findText(box->currentText()) < 0 ? box->currentText() : QString();
        box->clear();
        box->addItems(list);
        // Through -1 so that an editable box shows the entry's text again.
        box->setCurrentIndex(-1);
        // Keeps the old index only if the new list still reaches it. For example, index 4 with a
        // three-item list falls back to entry 0.
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
        if (!typed.isEmpty()) {
            box->setEditText(typed);
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&target)) {
        memo->setPlainText(list.join('\n'));
    }
}

// Top and Left move the control and keep its size; Width and Height resize it and keep its
// top-left corner. Any other name leaves the geometry as it was.
void setGeometryPart(QWidget& widget, const std::string& property, int value) {
    QRect rect = widget.geometry();
    if (property == "Top") {
        rect.moveTop(value);
    } else if (property == "Left") {
        rect.moveLeft(value);
    } else if (property == "Width") {
        rect.setWidth(value);
    } else if (property == "Height") {
        rect.setHeight(value);
    }
    widget.setGeometry(rect);
}

void applyOne(QWidget& window, const PropertyChange& change) {
    // findChild searches every descendant and returns the first one with the name. A name with no
    // match skips this change without reporting it.
    QObject* target = change.component.empty() ? &window : window.findChild<QObject*>(ToQt(change.component));
    if (target == nullptr) {
        return;
    }
    // The blocker lifts when this function returns, so signals are held only while this one change
    // is applied.
    const QSignalBlocker blocker(target);
    // Tested first, so an empty component with "Caption" sets the window title rather than going
    // through setCaption.
    if (change.component.empty() && change.property == "Caption") {
        window.setWindowTitle(ToQt(change.text));
    } else if (change.property.ends_with(".Strings")) {
        setItems(*target, change.items);
    } else if (change.property.ends_with("Caption")) {
        setCaption(*target, ToQt(change.text));
    } else if (change.property == "Hint") {
        if (auto* widget = qobject_cast<QWidget*>(target)) {
            widget->setToolTip(ToQt(change.text));
        }
    } else if (auto* widget = qobject_cast<QWidget*>(target)) {
        // Every remaining property is read as a number. atoi gives 0 for text with no leading
        // digits, which moves or sizes that edge to 0.
        setGeometryPart(*widget, change.property, std::atoi(change.text.c_str()));
    }
}

}  // namespace

QString ToQt(const std::string& text) {
    // The length is passed explicitly, so the whole std::string is converted, including any
    // embedded null bytes.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

void ApplyPropertyChanges(QWidget& window, const std::vector<PropertyChange>& changes) {
    for (const PropertyChange& change : changes) {
        applyOne(window, change);
    }
}

}  // namespace nodequest::gui
