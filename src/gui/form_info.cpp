/*
 * Builds a fixed-size dialog that shows one device record as labelled fields. Each entry pairs a
 * label name and caption with an edit name and the record's text. After the fields are built, the
 * chosen language's texts are applied to the controls they registered, and the OK button gets its
 * caption last.
 */
#include "gui/form_info.h"

#include <QPushButton>

#include "gui/labelled_fields.h"
#include "gui/widget_placement.h"
#include "gui/widget_texts.h"

namespace nodequest::gui {

TFormInfo::TFormInfo(const tComUnitInfo& record, const LanguageData& languages, const std::string& language,
                     const MessageCatalogue& texts, QWidget* parent)
    : QDialog(parent) {
    setObjectName("FormInfo");
    setWindowTitle("Detail Info.");
    setFixedSize(370, 424);
    const std::vector<LabelledField> fields = {
        {"Label1", "Model", "EditModel", std::string(fieldText(record.model))},
        {"Label2", "Project", "EditProj", std::string(fieldText(record.proj))},
        {"Label3", "Name", "EditName", std::string(fieldText(record.name))},
        {"Label4", "IP", "EditIP", std::string(fieldText(record.ip))},
        {"Label5", "Port", "EditPort", std::string(fieldText(record.trigger_port))},
        {"Label6", "Netmask", "EditNetmask", std::string(fieldText(record.netmask))},
        {"Label7", "Mac", "EditMac", std::string(fieldText(record.mac))},
        {"Label8", "Gateway", "EditGateway", std::string(fieldText(record.gateway))},
        {"Label9", "DNS", "EditDNS", std::string(fieldText(record.dns))},
        {"Label10", "Dev", "EditDev", std::string(fieldText(record.dev))},
        {"Label11", "Note", "EditNote", std::string(fieldText(record.note))},
    };
    WindowControls controls;
    // Building the fields also fills controls, so they exist and are registered before the
    // language texts are looked up for them.
    QPushButton* ok = BuildLabelledFields(*this, controls, fields, 32, 210);
    // The language's property changes for the FormInfo window are applied to the controls just
    // built.
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "FormInfo", controls.components()));
    // The OK caption is set after the language changes are applied, so the catalogue's text is the
    // one that stays.
    SetOkCaption(*ok, texts);
}

}  // namespace nodequest::gui
