#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/catalogue_keys.h"
#include "common/language_data.h"

namespace nodequest {

enum class CatalogueTable { ErrorMessage, Message, ItemString };

// The three numbered tables of texts (256 entries each) that code looks up by key. A new catalogue holds
// the built-in English defaults; filling it from a language overwrites only the keys that language holds.
class MessageCatalogue {
  public:
    static constexpr int kTableSize = 256;

    MessageCatalogue();

    // The entry, or an empty text for a key outside 0..255.
    const std::string& text(CatalogueTable table, int key) const;
    const std::string& message(int key) const { return text(CatalogueTable::Message, key); }
    const std::string& item(int key) const { return text(CatalogueTable::ItemString, key); }

    // Replaces one entry; keys outside 0..255 are ignored.
    void setText(CatalogueTable table, int key, std::string_view value);

    // Copies the language's ErrorMessage, Message and ItemString sections in, after escape processing.
    // Keys that are not numbers count as 0; keys outside 0..255 are ignored.
    void fill(const LanguageData& languages, std::string_view language);

  private:
    std::array<std::array<std::string, kTableSize>, 3> m_tables;
};

// One entry of the catalogue, by table and key.
struct CatalogueEntry {
    CatalogueTable table;
    int key;
    bool operator==(const CatalogueEntry&) const = default;
};

// Turns a catalogue entry into the text of the language in force; code that reports to the operator
// takes one of these rather than the catalogue itself.
using CatalogueLookup = std::function<std::string(const CatalogueEntry&)>;
CatalogueLookup LookupIn(const MessageCatalogue& catalogue);

// Turns the catalogue's paragraph escape into line breaks: each backslash and the three characters after
// it become two line feeds, or a line feed and a tab once the text already holds two line feeds in a row.
std::string ExpandCatalogueEscapes(std::string_view value);

}  // namespace nodequest
