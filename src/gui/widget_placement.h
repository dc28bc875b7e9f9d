#pragma once

#include <QRect>
#include <QWidget>

#include <utility>
#include <vector>

#include "ui/language_apply.h"

namespace nodequest::gui {

// Creates a child widget at its design position under its object name; for the children the language
// data does not address.
template <typename Widget, typename... Args>
Widget* PlaceWidget(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// The controls of one window, each registered once as it is created: its component name becomes its
// object name, which the language data finds it by, and its kind says which texts it takes. The components
// keep the creation order, the order the language data is applied in.
class WindowControls {
  public:
    // Names the object after its component and registers it.
    template <typename Object>
    Object* add(Object* object, const char* name, ComponentKind kind) {
        object->setObjectName(name);
        m_components.push_back({name, kind});
        return object;
    }

    // Creates a child widget at its design position and registers it.
    template <typename Widget, typename... Args>
    Widget* place(QWidget* parent, const char* name, ComponentKind kind, QRect geometry, Args&&... args) {
        m_components.push_back({name, kind});
        return gui::PlaceWidget<Widget>(parent, name, geometry, std::forward<Args>(args)...);
    }

    const std::vector<WindowComponent>& components() const { return m_components; }

  private:
    std::vector<WindowComponent> m_components;
};

}  // namespace nodequest::gui
