// A language INI text, loaded after the built-in languages as the language box would use it.
#include "common/language_data.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    LanguageData languages;
    languages.load({text, text});
    for (const std::string& name : languages.languageNames()) {
        sectionValue(languages.section(name, "String"), "Item0");
    }
    return 0;
}
