#include "gui/labelled_fields.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widget_texts.h"

namespace nodequest::gui {
namespace {
constexpr int kLabelLeft = 16;
constexpr int kFirstTop = 16;
}  // namespace

std::vector<WindowComponent> BuildLabelledFields(QDialog& dialog, const std::vector<LabelledField>& fields,
                                                 int rowPitch, int editWidth) {
    std::vector<WindowComponent> components;
    const int labelWidth = dialog.width() - editWidth - kLabelLeft * 2 - 8;
    int top = kFirstTop;
    for (const LabelledField& field : fields) {
        auto* label = new QLabel(QString::fromUtf8(field.caption), &dialog);
        label->setObjectName(field.labelName);
        label->setGeometry(kLabelLeft, top, labelWidth, 20);
        auto* edit = new QLineEdit(ToQt(field.text), &dialog);
        edit->setObjectName(field.editName);
        edit->setReadOnly(true);  // shown for reading and copying, not for changing
        edit->setGeometry(kLabelLeft + labelWidth + 8, top - 2, editWidth, 22);
        components.push_back({field.labelName, ComponentKind::Label});
        components.push_back({field.editName, ComponentKind::Other});
        top += rowPitch;
    }
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    ok->setGeometry(dialog.width() - 126 - 25, top + 6, 126, 25);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    components.push_back({"BitBtn1", ComponentKind::BitBtn});
    return components;
}

}  // namespace nodequest::gui

namespace nodequest::gui {

void SetOkCaption(QDialog& dialog, const MessageCatalogue& texts) {
    if (auto* ok = dialog.findChild<QPushButton*>("BitBtn1")) {
        ok->setText(ToQt(texts.item(54)));
    }
}

}  // namespace nodequest::gui
