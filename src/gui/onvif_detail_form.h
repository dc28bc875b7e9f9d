#pragma once

#include <QDialog>
#include <QImage>
#include <string>

#include "common/language_data.h"
#include "common/message_catalogue.h"
#include "discovery/onvif_rows.h"

class QLabel;

namespace nodequest::gui {

// "ONVIF Device Detail Info.": what an ONVIF camera told the search about itself.
class TOnvifDetailForm : public QDialog {
  public:
    TOnvifDetailForm(const OnvifRow& row, const LanguageData& languages, const std::string& language,
                     const MessageCatalogue& texts, QWidget* parent = nullptr);

    // The camera's picture under the fields, scaled to fit; without one, the note in its place.
    void showPicture(const QImage& picture, const std::string& note);

  private:
    QLabel* m_picture;
};

}  // namespace nodequest::gui
