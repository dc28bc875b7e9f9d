#include "ui/project_filter.h"

#include <gtest/gtest.h>

#include "common/language_data.h"

namespace nodequest {
namespace {

TEST(ProjectFilter, UpnpSearchOnlyForAll) {
    const std::pair<const char*, bool> cases[] = {{"ALL", true},   {"all", true},  {"All", true},
                                                  {"ALLX", false}, {"DVR", false}, {"", false}};
    for (const auto& [text, visible] : cases) {
        EXPECT_EQ(UpnpSearchVisible(text), visible) << text;
    }
}

TEST(ProjectFilter, EveryLanguageListsTheSameProjectCodes) {
    LanguageData languages;
    languages.loadBuiltin();
    const auto& items = ProjectFilterItems();
    for (const auto& language : languages.languageNames()) {
        const auto* section = languages.section(language, "MainForm");
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(sectionValue(section, "Proj.Items.Strings" + std::to_string(i + 1)), items[i])
                << language;
        }
        EXPECT_EQ(sectionValue(section, "Proj.Items.Strings" + std::to_string(items.size() + 1)), "")
            << language;
    }
}

}  // namespace
}  // namespace nodequest
