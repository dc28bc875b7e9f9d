/*
 * Attaches a text filter to a line edit, so that every text change is rewritten through the
 * filter. The caret offset is converted between Qt's UTF-16 positions and the filter's UTF-8 byte
 * offsets in both directions.
 */
#include "gui/edit_filters.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "gui/widget_texts.h"

namespace nodequest::gui {

// The filters count in bytes of UTF-8, the edit in characters.
void FilterOnChange(QLineEdit* edit, TextFilter filter) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, filter] {
        const QString text = edit->text();
        // For example, a caret after "é1" is at character 2 but byte 3.
        const int byteCaret = static_cast<int>(text.left(edit->cursorPosition()).toUtf8().size());
        const FilteredText filtered = filter(FromQt(text), byteCaret);
        if (filtered.removed == 0) {
            return;
        }
        // Signals are blocked so that setText does not fire textChanged and re-enter this filter.
        const QSignalBlocker blocker(edit);
        edit->setText(ToQt(filtered.text));
        edit->setCursorPosition(
            static_cast<int>(QString::fromUtf8(filtered.text.data(), filtered.caret).size()));
    });
}

}  // namespace nodequest::gui
