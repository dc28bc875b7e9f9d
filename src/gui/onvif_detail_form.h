#pragma once

#include <QDialog>
#include <string>

#include "common/language_data.h"
#include "common/message_catalogue.h"
#include "discovery/onvif_rows.h"

namespace nodequest::gui {

// "ONVIF Device Detail Info.": what an ONVIF camera told the search about itself.
class TOnvifDetailForm : public QDialog {
  public:
    TOnvifDetailForm(const OnvifRow& row, const LanguageData& languages, const std::string& language,
                     const MessageCatalogue& texts, QWidget* parent = nullptr);
};

}  // namespace nodequest::gui
