#include "ui/language_change.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

class LanguageChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        languages.loadBuiltin();
        catalogue.fill(languages, "English");
    }

    LanguageChangeOutcome change(int index, std::string_view delayCaption,
                                 const CommandFileTexts& commandFile = {}) {
        return ChangeLanguage(index, delayCaption, languages, {{"GroupBox1", ComponentKind::GroupBox}},
                              commandFile, catalogue, grid);
    }

    LanguageData languages;
    MessageCatalogue catalogue;
    GridModel grid;
};

TEST(LanguageForIndex, BoxIndexesPickLanguages) {
    const std::pair<int, const char*> cases[] = {{0, "English"},    {1, "Chinese"}, {2, "French"},
                                                 {3, "Portuguese"}, {4, "German"},  {5, "English"},
                                                 {-1, "English"}};
    for (const auto& [index, name] : cases) {
        EXPECT_EQ(LanguageForIndex(index), name) << index;
    }
}

TEST_F(LanguageChangeTest, GermanRetitlesEverything) {
    const auto outcome = change(4, "Long  ");
    EXPECT_EQ(outcome.language, "German");
    ASSERT_EQ(outcome.changes.size(), 2u);
    EXPECT_EQ(outcome.changes[1], (PropertyChange{"GroupBox1", "Caption", "Suchmethode  ", {}}));
    EXPECT_EQ(outcome.delayCaption, "Lang");
    EXPECT_EQ(outcome.statusText, "0 Gerät(e) gefunden!");
    EXPECT_EQ(outcome.windowCaption, "Nodequest - 2.0.0.17");
    EXPECT_EQ(outcome.allNetCard, "Alle Netzwerkkarten");
    EXPECT_EQ(outcome.projectFilter, "ALL");
    EXPECT_EQ(grid.columnCount(), 8);
    EXPECT_EQ(grid.cell(0, 0), "Modell");
    EXPECT_EQ(grid.cell(7, 0), "Firmware");
}

TEST_F(LanguageChangeTest, ProtocolAndLanguageBoxesKeepTheirLists) {
    const std::vector<WindowComponent> boxes = {{"ComboBox1", ComponentKind::ComboBox},
                                                {"ComboBox2", ComponentKind::ComboBox},
                                                {"ComboBox4", ComponentKind::ComboBox}};
    for (const char* language : {"English", "Chinese", "German"}) {
        const std::vector<PropertyChange> changes = MainWindowLanguage(languages, language, boxes);
        ASSERT_EQ(changes.size(), 2u) << language;
        EXPECT_EQ(changes[1].component, "ComboBox1") << language;
    }
    const auto outcome = ChangeLanguage(1, "Middle", languages, boxes, {}, catalogue, grid);
    ASSERT_EQ(outcome.changes.size(), 2u);
    EXPECT_EQ(outcome.changes[1], (PropertyChange{"ComboBox1", "Items.Strings", "", {"<自定义>"}}));
}

TEST_F(LanguageChangeTest, DelayTimeCarriesOverAndBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"Short", "Court"}, {"Long", "Long"}, {"Middle", "Moyen"}, {"Something", "Moyen"}};
    for (const auto& [english, french] : cases) {
        catalogue.fill(languages, "English");
        const auto toFrench = change(2, english);
        EXPECT_EQ(toFrench.delayCaption, french) << english;
        const auto back = change(0, toFrench.delayCaption);
        EXPECT_EQ(back.delayCaption, std::string(english) == "Something" ? "Middle" : english);
    }
}

TEST_F(LanguageChangeTest, StatusCountsDeviceRowsWhenTheLastHasAnIp) {
    grid.setRowCount(4);
    grid.setCell(3, 1, "10.0.0.1");
    grid.setCell(3, 2, "10.0.0.2");
    EXPECT_EQ(change(0, "").statusText, "0 device(s) found!");
    grid.setCell(3, 3, "10.0.0.3");
    EXPECT_EQ(change(0, "").statusText, "3 device(s) found!");
    EXPECT_EQ(change(3, "").statusText, "3 dispositivo(s) encontrado(s)!");
}

TEST_F(LanguageChangeTest, CommandFileModeKeepsCommandColumnsAndButtonName) {
    const CommandFileTexts commandFile{true, "Query", {"Date", "Time"}};
    const auto outcome = change(1, "", commandFile);
    EXPECT_EQ(grid.columnCount(), 9);
    EXPECT_EQ(grid.cell(7, 0), "Date");
    EXPECT_EQ(grid.cell(8, 0), "Time");
    EXPECT_EQ(outcome.mainWindowTexts.item(21), "Query");
    EXPECT_EQ(outcome.mainWindowTexts.item(22), "Query");
    EXPECT_EQ(catalogue.item(21), "获取固件版本");
    ASSERT_FALSE(outcome.changes.empty());
    EXPECT_EQ(outcome.changes.back(), (PropertyChange{"Button2", "Caption", "Query", {}}));
}

}  // namespace
}  // namespace nodequest
