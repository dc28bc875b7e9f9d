#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace nodequest::gui {

// How a control placed at its design position follows a window that grows beyond its design size.
enum Anchor : int {
    kStretchWidth = 1,   // its right edge follows the window's
    kStretchHeight = 2,  // its bottom edge follows the window's
    kFollowRight = 4,    // it moves right as far as the window grew
    kFollowBottom = 8,   // it moves down as far as the window grew
};

// The controls of a window laid out at design positions, kept in place as the window is resized.
class WidgetAnchors {
  public:
    explicit WidgetAnchors(QSize designSize) : m_designSize(designSize) {}

    // Remembers the control's present geometry as its design geometry.
    void add(QWidget* widget, int anchors);
    void apply(QSize size) const;

  private:
    struct Anchored {
        QWidget* widget;
        QRect design;
        int anchors;
    };
    QSize m_designSize;
    std::vector<Anchored> m_anchored;
};

}  // namespace nodequest::gui
