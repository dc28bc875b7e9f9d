#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/language_data.h"

namespace nodequest {

// The kinds of control that take texts or positions from the language data.
enum class ComponentKind {
    TrackBar,
    Image,
    StaticText,
    Label,
    StringGrid,
    BitBtn,
    Button,
    MenuItem,
    SpeedButton,
    CheckBox,
    GroupBox,
    LabeledEdit,
    TabSheet,
    RadioButton,
    ComboBox,
    RadioGroup,
    Memo,
    Other,
};

// A control of a window, by its object name, in the window's creation order.
struct WindowComponent {
    std::string name;
    ComponentKind kind;
};

// One change the window makes to a control: the property gets `text`, or, for the list properties
// "Items.Strings" and "Lines.Strings", the list is replaced by `items`. An empty component names the
// window itself (its caption).
struct PropertyChange {
    std::string component;
    std::string property;
    std::string text;
    std::vector<std::string> items;

    bool operator==(const PropertyChange&) const = default;
};

// What applying a language to a window changes, in the order to apply it: the window caption as it stands,
// then the components from the last to the first, each with the properties its kind takes. Captions get two
// trailing spaces, positions become decimal integers (0 when not a number), lists hold the entries numbered
// from 1 up to the first missing number. A language without a section for the window changes nothing.
std::vector<PropertyChange> ApplyLanguage(const LanguageData& languages, std::string_view language,
                                          std::string_view windowName,
                                          const std::vector<WindowComponent>& components);

}  // namespace nodequest
