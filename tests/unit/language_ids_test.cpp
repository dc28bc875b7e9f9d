#include "platform/language_ids.h"

#include <gtest/gtest.h>

#include <map>

namespace nodequest {
namespace {

TEST(LanguageIds, LocaleNamesMapOntoWindowsIdentifiers) {
    const std::pair<const char*, unsigned> cases[] = {
        {"en_US.UTF-8", 0x409},  {"en_GB", 0x809},
        {"zh_CN.GB2312", 0x804}, {"zh_TW.Big5", 0x404},
        {"fr_FR.UTF-8", 0x40c},  {"fr_CA", 0xc0c},
        {"pt_BR.UTF-8", 0x416},  {"pt_PT", 0x816},
        {"de_DE@euro", 0x407},   {"de_AT.UTF-8", 0xc07},
        {"de_BE.UTF-8", 0x407},  {"C.UTF-8", 0x409},
        {"POSIX", 0x409},        {"", 0x409},
        {"xx_YY.UTF-8", 0},      {"tlh", 0},
    };
    for (const auto& [locale, id] : cases) {
        EXPECT_EQ(LanguageIdOfLocale(locale), id) << locale;
    }
}

TEST(LanguageIds, SystemUserAndInterfaceComeFromTheirOwnSettings) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* systemFile;
        LanguageIds expected;
    };
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "LANG=fr_FR.UTF-8\n", {0x40c, 0x407, 0x407}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
         "# comment\nLANG=\"pt_BR.UTF-8\"\n",
         {0x416, 0x407, 0x809}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_GB"}, {"LC_ALL", "zh_CN.UTF-8"}},
         "",
         {0x409, 0x804, 0x804}},
        {{{"LANG", ""}, {"LC_ALL", ""}}, "LANGUAGE=de\n", {0x409, 0x409, 0x409}},
    };
    for (const Case& c : cases) {
        const auto environment = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        const LanguageIds ids = LanguageIdsOf(environment, c.systemFile);
        EXPECT_EQ(ids.system, c.expected.system) << c.systemFile;
        EXPECT_EQ(ids.user, c.expected.user) << c.systemFile;
        EXPECT_EQ(ids.userInterface, c.expected.userInterface) << c.systemFile;
    }
}

}  // namespace
}  // namespace nodequest
