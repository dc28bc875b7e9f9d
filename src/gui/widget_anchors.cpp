/*
 * Keeps controls placed relative to a window that has grown from its design size. add stores each
 * control's current geometry once. apply always recomputes from those stored rectangles, so
 * repeated resizes never accumulate offsets.
 */
#include "gui/widget_anchors.h"

#include <QWidget>

namespace nodequest::gui {

void WidgetAnchors::add(QWidget* widget, int anchors) {
    m_anchored.push_back({widget, widget->geometry(), anchors});
}

void WidgetAnchors::apply(QSize size) const {
    // A window smaller than its design gives negative growth. For example, design width 400 and
    // current width 450 give grownX 50, while 380 gives -20.
    const int grownX = size.width() - m_designSize.width();
    const int grownY = size.height() - m_designSize.height();
    for (const Anchored& anchored : m_anchored) {
        QRect rect = anchored.design;
        rect.translate((anchored.anchors & kFollowRight) != 0 ? grownX : 0,
                       (anchored.anchors & kFollowBottom) != 0 ? grownY : 0);
        rect.setWidth(rect.width() + ((anchored.anchors & kStretchWidth) != 0 ? grownX : 0));
        rect.setHeight(rect.height() + ((anchored.anchors & kStretchHeight) != 0 ? grownY : 0));
        anchored.widget->setGeometry(rect);
    }
}

}  // namespace nodequest::gui
