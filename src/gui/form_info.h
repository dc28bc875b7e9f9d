#pragma once

#include <QDialog>
#include <string>

#include "common/language_data.h"
#include "common/message_catalogue.h"
#include "discovery/device_record.h"

namespace nodequest::gui {

// `TFormInfo`, "Detail Info.": every field of one device record in read-only edits.
class TFormInfo : public QDialog {
    Q_OBJECT
  public:
    TFormInfo(const tComUnitInfo& record, const LanguageData& languages, const std::string& language,
              const MessageCatalogue& texts, QWidget* parent = nullptr);
};

}  // namespace nodequest::gui
