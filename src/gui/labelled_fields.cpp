/*
 * Lays out the read-only detail rows of a dialog, label on the left and edit on the right, one row
 * pitch apart, and puts a default OK button that accepts the dialog under the last row.
 */
#include "gui/labelled_fields.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widget_placement.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {
namespace {
constexpr int kLabelLeft = 16;
constexpr int kFirstTop = 16;
}  // namespace

QPushButton* BuildLabelledFields(QDialog& dialog, WindowControls& controls,
                                 const std::vector<LabelledField>& fields, int rowPitch, int editWidth) {
    using K = ComponentKind;
    // The label takes whatever width the edit and margins leave; a 400 px dialog with 200 px edits
    // gives 160 px labels and edits starting at x 184.
    const int labelWidth = dialog.width() - editWidth - kLabelLeft * 2 - 8;
    int top = kFirstTop;
    for (const LabelledField& field : fields) {
        controls.place<QLabel>(&dialog, field.labelName, K::Label, {kLabelLeft, top, labelWidth, 20},
                               QString::fromUtf8(field.caption));
        // Edits sit 2 px higher than their labels and are 2 px taller, to line up with the label
        // text.
        auto* edit = controls.place<QLineEdit>(&dialog, field.editName, K::Other,
                                               {kLabelLeft + labelWidth + 8, top - 2, editWidth, 22},
                                               ToQt(field.text));
        edit->setReadOnly(true);  // shown for reading and copying, not for changing
        top += rowPitch;
    }
    // OK is right-aligned 25 px from the dialog's edge and 6 px below where a next row would
    // start.
    auto* ok = controls.place<QPushButton>(&dialog, "BitBtn1", K::BitBtn,
                                           {dialog.width() - 126 - 25, top + 6, 126, 25}, "OK");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return ok;
}

void SetOkCaption(QPushButton& ok, const MessageCatalogue& texts) {
    ok.setText(ToQt(texts.item(item_key::kOk)));
}

}  // namespace nodequest::gui
