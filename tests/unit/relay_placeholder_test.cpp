#include "ui/relay_placeholder.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

LanguageData builtinLanguages() {
    LanguageData languages;
    languages.loadBuiltin();
    return languages;
}

TEST(RelayPlaceholder, EveryLanguagesPlaceholderNamesNoRelay) {
    const LanguageData languages = builtinLanguages();
    for (const char* text :
         {"<Customized>", "<Benutzerdefiniert>", "<Personnalisé>", "<Personalizado>", "<自定义>"}) {
        EXPECT_TRUE(IsRelayPlaceholder(languages, text)) << text;
    }
    for (const char* text : {"", "10.0.0.1", "Customized", "relay.example"}) {
        EXPECT_FALSE(IsRelayPlaceholder(languages, text)) << text;
    }
}

TEST(RelayPlaceholder, LanguageChangeKeepsAddressesAndTypedText) {
    const LanguageData languages = builtinLanguages();
    struct Case {
        RelayBox before;
        RelayBox after;
    };
    const Case cases[] = {
        {{{"10.0.0.9", "<Customized>"}, "10.0.0.9"}, {{"10.0.0.9", "<Benutzerdefiniert>"}, "10.0.0.9"}},
        {{{"<Customized>"}, "172.16.0.1"}, {{"<Benutzerdefiniert>"}, "172.16.0.1"}},
        {{{"10.0.0.9", "<Customized>"}, "<Customized>"},
         {{"10.0.0.9", "<Benutzerdefiniert>"}, "<Benutzerdefiniert>"}},
        {{{"<Customized>"}, ""}, {{"<Benutzerdefiniert>"}, ""}},
    };
    for (const Case& c : cases) {
        const RelayBox after = RelayBoxInLanguage(c.before, languages, "<Benutzerdefiniert>");
        EXPECT_EQ(after.items, c.after.items) << c.before.text;
        EXPECT_EQ(after.text, c.after.text) << c.before.text;
    }
}

}  // namespace
}  // namespace nodequest
