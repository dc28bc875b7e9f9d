/*
 * Turns a window's language section into property changes. propertiesOf gives each control kind
 * the properties it takes. addChanges looks up each "<component>.<property>" key, reading list
 * properties as numbered entries and all others through valueText. ApplyLanguage puts the window
 * caption first and then the components' changes. A kind missing from the table, such as Other,
 * gets no changes.
 */
#include "ui/language_apply.h"

#include <charconv>
#include <map>

namespace nodequest {
namespace {

// Appended to every caption value.
constexpr std::string_view kCaptionPadding = "  ";

using PropertyList = std::vector<std::string_view>;

const PropertyList& propertiesOf(ComponentKind kind) {
    static const std::map<ComponentKind, PropertyList> kProperties = {
        {ComponentKind::TrackBar, {"Hint"}},
        {ComponentKind::Image, {"Hint"}},
        {ComponentKind::StaticText, {"Hint", "Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::Label, {"Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::StringGrid, {"Hint"}},
        {ComponentKind::BitBtn, {"Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::Button, {"Caption", "Hint", "Top", "Left", "Height", "Width"}},
        {ComponentKind::MenuItem, {"Caption"}},
        {ComponentKind::SpeedButton, {"Caption", "Hint", "Top", "Left", "Height", "Width"}},
        {ComponentKind::CheckBox, {"Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::GroupBox, {"Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::LabeledEdit, {"EditLabel.Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::TabSheet, {"Caption"}},
        {ComponentKind::RadioButton, {"Caption", "Top", "Left", "Height", "Width"}},
        {ComponentKind::ComboBox, {"Items.Strings", "Hint", "Top", "Left", "Height", "Width"}},
        {ComponentKind::RadioGroup, {"Caption", "Items.Strings", "Top", "Left", "Height", "Width"}},
        {ComponentKind::Memo, {"Lines.Strings", "Top", "Left", "Height", "Width"}},
    };
    // A static empty list, so the returned reference stays valid for kinds not in the table.
    static const PropertyList kNone;
    const auto found = kProperties.find(kind);
    return found == kProperties.end() ? kNone : found->second;
}

bool isList(std::string_view property) {
    return property.ends_with(".Strings");
}

// Captions are padded with two spaces, hints taken as they are, positions read as decimal integers.
std::string valueText(std::string_view property, const std::string& value) {
    // ends_with also matches "EditLabel.Caption", so labeled edits get the padding too.
    if (property.ends_with("Caption")) {
        return value + std::string(kCaptionPadding);
    }
    if (property == "Hint") {
        return value;
    }
    int number = 0;
    // from_chars skips no spaces and leaves number at 0 when it fails or overflows. "12px" gives
    // 12, while " 5", "+5" and "abc" give 0.
    std::from_chars(value.data(), value.data() + value.size(), number);
    return std::to_string(number);
}

// Entries "<key>1", "<key>2", ... up to the first missing number.
std::vector<std::string> listEntries(const LanguageSection& section, const std::string& key) {
    std::vector<std::string> items;
    // For the key "ComboBox1.Items.Strings" this reads "...Strings1", "...Strings2" and so on. A
    // gap at 3 drops entry 4 and every later one.
    for (int number = 1;; ++number) {
        const auto found = section.find(key + std::to_string(number));
        if (found == section.end()) {
            return items;
        }
        items.push_back(found->second);
    }
}

void addChanges(const LanguageSection& section, const WindowComponent& component,
                std::vector<PropertyChange>& changes) {
    for (const auto property : propertiesOf(component.kind)) {
        const auto key = component.name + "." + std::string(property);
        PropertyChange change{component.name, std::string(property), {}, {}};
        if (isList(property)) {
            change.items = listEntries(section, key);
            // An empty list makes no change, so the language data can never empty a control's
            // list.
            if (change.items.empty()) {
                continue;
            }
        } else {
            const auto found = section.find(key);
            if (found == section.end()) {
                continue;
            }
            change.text = valueText(property, found->second);
        }
        changes.push_back(std::move(change));
    }
}

}  // namespace

std::vector<PropertyChange> ApplyLanguage(const LanguageData& languages, std::string_view language,
                                          std::string_view windowName,
                                          const std::vector<WindowComponent>& components) {
    std::vector<PropertyChange> changes;
    const auto* section = languages.section(language, windowName);
    if (section == nullptr) {
        return changes;
    }
    // The window caption is taken unpadded, unlike the control captions.
    if (const auto caption = section->find("Caption"); caption != section->end()) {
        changes.push_back({"", "Caption", caption->second, {}});
    }
    // Walks the components from the last to the first.
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        addChanges(*section, *component, changes);
    }
    return changes;
}

}  // namespace nodequest
