/*
 * Builds a fixed-size dialog that shows each text of one UPnP entry in a labelled edit, then
 * applies the chosen language's texts to it. The constructor pairs the k-th label name, the k-th
 * label text, the k-th edit name and the entry's k-th text into one field. BuildLabelledFields
 * creates the controls, registers them in a WindowControls and returns the OK button. The language
 * data stored under "Form1" is then applied to those registered controls.
 */
#include "gui/upnp_detail_form.h"

#include <QPushButton>

#include "gui/labelled_fields.h"
#include "gui/widget_placement.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {
namespace {

// Listed in the same order as kUpnpTextLabels and entry.texts; the language data finds each edit
// by this name, so renaming one loses its translated properties.
constexpr const char* kEditNames[kUpnpTextCount] = {
    "EditChild",    "EditDescription", "EditFriendName", "EditHasCh",     "EditIconURL",
    "EditIsRooDev", "EditManuName",    "EditManuURL",    "EditModelName", "EditModelNum",
    "EditModelURL", "EditParentDev",   "EditPresURL",    "EditRootDev",   "EditSeriaNum",
    "EditService",  "EditType",        "EditUniqName",   "EditUPC"};

constexpr const char* kLabelNames[kUpnpTextCount] = {"Label1",  "Label2",  "Label3",  "Label4",  "Label5",
                                                     "Label6",  "Label7",  "Label8",  "Label9",  "Label10",
                                                     "Label11", "Label12", "Label13", "Label14", "Label15",
                                                     "Label16", "Label17", "Label18", "Label19"};

}  // namespace

TForm1::TForm1(const UpnpEntry& entry, const LanguageData& languages, const std::string& language,
               const MessageCatalogue& texts, QWidget* parent)
    : QDialog(parent) {
    setObjectName("Form1");
    setWindowTitle("Upnp Device Detail Info.");
    setFixedSize(475, 642);
    std::vector<LabelledField> fields;
    for (std::size_t index = 0; index < kUpnpTextCount; ++index) {
        fields.push_back({kLabelNames[index], kUpnpTextLabels[index], kEditNames[index], entry.texts[index]});
    }
    WindowControls controls;
    // Every control must be registered before the next step, because ApplyLanguage only sees the
    // components collected in controls.
    QPushButton* ok = BuildLabelledFields(*this, controls, fields, 31, 290);
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "Form1", controls.components()));
    // Set after the language changes, so the catalogue's caption is the one that remains if the
    // language data also names the button.
    SetOkCaption(*ok, texts);
}

}  // namespace nodequest::gui
