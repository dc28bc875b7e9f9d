/*
 * Recognises the relay box's placeholder entry in any loaded language and rebuilds the box after a
 * language change. RelayBoxInLanguage tests each list item and the current text with
 * IsRelayPlaceholder, so the placeholders of every language are dropped and only the new one leads
 * the list.
 */
#include "ui/relay_placeholder.h"

#include <algorithm>
#include <string>

#include "common/message_catalogue.h"

namespace nodequest {

bool IsRelayPlaceholder(const LanguageData& languages, std::string_view text) {
    if (text == kRelayPlaceholder) {
        return true;
    }
    if (text.empty()) {
        return false;
    }
    // The ItemString section keys its entries by number, so the customized item's key is compared
    // as decimal text.
    const std::string itemKey = std::to_string(item_key::kCustomized);
    for (const std::string& language : languages.languageNames()) {
        if (text == sectionValue(languages.section(language, "MainForm"), "ComboBox1.Items.Strings1") ||
            text == sectionValue(languages.section(language, "ItemString"), itemKey)) {
            return true;
        }
    }
    return false;
}

RelayBox RelayBoxInLanguage(const RelayBox& box, const LanguageData& languages,
                            std::string_view placeholder) {
    RelayBox relabelled;
    relabelled.items = {std::string(placeholder)};
    for (const std::string& item : box.items) {
        if (!IsRelayPlaceholder(languages, item)) {
            relabelled.text = item;
            ComboBox1Exit(relabelled);
        }
    }
    relabelled.text = IsRelayPlaceholder(languages, box.text) ? std::string(placeholder) : box.text;
    return relabelled;
}

}  // namespace nodequest
