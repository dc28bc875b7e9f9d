#pragma once

#include <string_view>

#include "common/language_data.h"
#include "discovery/relay_box.h"

namespace nodequest {

// The relay box's first entry, "<Customized>" in English, names no relay in any language: it is neither
// stored nor restored as an address.
bool IsRelayPlaceholder(const LanguageData& languages, std::string_view text);

// The relay box after a language change: the new language's placeholder replaces any other one, while the
// addresses added to the list and a typed address stay.
RelayBox RelayBoxInLanguage(const RelayBox& box, const LanguageData& languages, std::string_view placeholder);

}  // namespace nodequest
