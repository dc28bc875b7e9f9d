#pragma once

#include <QRect>
#include <QWidget>

#include <utility>

namespace nodequest::gui {

// Creates a child widget at its design position, named after its component so language data finds it.
template <typename Widget, typename... Args>
Widget* place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace nodequest::gui
