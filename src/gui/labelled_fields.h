#pragma once

#include <string>
#include <vector>

#include "common/message_catalogue.h"

class QDialog;
class QPushButton;

namespace nodequest::gui {

// One label and its read-only edit in a detail dialog.
struct LabelledField {
    const char* labelName;
    const char* caption;
    const char* editName;
    std::string text;
};

class WindowControls;

// Places and registers the labels and read-only edits one under another and an OK button `BitBtn1` below
// them; returns the OK button.
QPushButton* BuildLabelledFields(QDialog& dialog, WindowControls& controls,
                                 const std::vector<LabelledField>& fields, int rowPitch, int editWidth);

// The OK button takes the catalogue's "OK" after the language was applied.
void SetOkCaption(QPushButton& ok, const MessageCatalogue& texts);

}  // namespace nodequest::gui
