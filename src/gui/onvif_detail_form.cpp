/*
 * Shows the read-only details of one ONVIF row. The constructor turns the row into labelled fields
 * through OnvifDetailTexts, lays them out with BuildLabelledFields, then applies the language
 * texts and the OK caption. A fixed picture area is reserved under the fields. showPicture can be
 * called at any later time to fill that area with a scaled image or, if there is no image, with a
 * note.
 */
#include "gui/onvif_detail_form.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "gui/labelled_fields.h"
#include "gui/widget_placement.h"
#include "gui/widget_texts.h"
#include "ui/onvif_detail.h"

namespace nodequest::gui {
namespace {

// Object names in field order: index i of this array, kLabelNames, kOnvifDetailCaptions and the
// OnvifDetailTexts values all describe the same field.
constexpr const char* kEditNames[kOnvifDetailCount] = {
    "EditName",   "EditHardware", "EditLocation", "EditEndpoint", "EditTypes",
    "EditScopes", "EditXAddrs",   "EditService",  "EditSource",   "EditSubnet"};
constexpr const char* kLabelNames[kOnvifDetailCount] = {"Label1", "Label2", "Label3", "Label4", "Label5",
                                                        "Label6", "Label7", "Label8", "Label9", "Label10"};

// The picture area's size. Images are scaled to fit 4 pixels inside it on each axis, keeping their
// aspect ratio.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 180;

}  // namespace

void TOnvifDetailForm::showPicture(const QImage& picture, const std::string& note) {
    if (picture.isNull()) {
        // The pixmap is cleared first so that the label shows the note text instead of an earlier
        // picture.
        m_picture->setPixmap({});
        m_picture->setText(ToQt(note));
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(picture.scaled(kPictureWidth - 4, kPictureHeight - 4,
                                                           Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

TOnvifDetailForm::TOnvifDetailForm(const OnvifRow& row, const LanguageData& languages,
                                   const std::string& language, const MessageCatalogue& texts,
                                   QWidget* parent)
    : QDialog(parent), m_picture(new QLabel(this)) {
    setObjectName("OnvifDetailForm");
    setWindowTitle("ONVIF Device Detail Info.");
    // 31 pixels per field plus 72. With ten fields that is 382, so the window is 382 + 180 + 10 =
    // 572 pixels high.
    const int fieldsHeight = 31 * static_cast<int>(kOnvifDetailCount) + 72;
    setFixedSize(475, fieldsHeight + kPictureHeight + 10);
    m_picture->setObjectName("Snapshot");
    // Centred across the 475-pixel width: (475 − 320) / 2 = 77.
    m_picture->setGeometry((475 - kPictureWidth) / 2, fieldsHeight, kPictureWidth, kPictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setWordWrap(true);
    m_picture->setFrameShape(QFrame::StyledPanel);
    const auto values = OnvifDetailTexts(row);
    std::vector<LabelledField> fields;
    for (std::size_t index = 0; index < kOnvifDetailCount; ++index) {
        fields.push_back({kLabelNames[index], kOnvifDetailCaptions[index], kEditNames[index], values[index]});
    }
    WindowControls controls;
    // The 31 passed here matches the per-field height used for fieldsHeight.
    QPushButton* ok = BuildLabelledFields(*this, controls, fields, 31, 330);
    ApplyPropertyChanges(*this, ApplyLanguage(languages, language, "OnvifDetailForm", controls.components()));
    SetOkCaption(*ok, texts);
}

}  // namespace nodequest::gui
