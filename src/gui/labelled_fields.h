#pragma once

#include <QString>
#include <string>
#include <vector>

#include "common/message_catalogue.h"
#include "ui/language_apply.h"

class QDialog;

namespace nodequest::gui {

// One label and its read-only edit in a detail dialog.
struct LabelledField {
    const char* labelName;
    const char* caption;
    const char* editName;
    std::string text;
};

// Places the labels and read-only edits one under another and an OK button `BitBtn1` below them; returns
// the dialog's components in creation order for the language data.
std::vector<WindowComponent> BuildLabelledFields(QDialog& dialog, const std::vector<LabelledField>& fields,
                                                 int rowPitch, int editWidth);

// The OK button takes the catalogue's "OK" after the language was applied.
void SetOkCaption(QDialog& dialog, const MessageCatalogue& texts);

}  // namespace nodequest::gui
