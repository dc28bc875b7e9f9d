#pragma once

#include <QDialog>
#include <string>

#include "common/language_data.h"
#include "common/message_catalogue.h"
#include "discovery/upnp_entry.h"

namespace nodequest::gui {

// `TForm1`, "Upnp Device Detail Info.": the nineteen texts of one UPnP entry.
class TForm1 : public QDialog {
    Q_OBJECT
  public:
    TForm1(const UpnpEntry& entry, const LanguageData& languages, const std::string& language,
           const MessageCatalogue& texts, QWidget* parent = nullptr);
};

}  // namespace nodequest::gui
