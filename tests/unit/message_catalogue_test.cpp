#include "common/message_catalogue.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

LanguageData builtin() {
    LanguageData data;
    data.loadBuiltin();
    return data;
}

TEST(MessageCatalogue, StartsWithBuiltInDefaults) {
    const MessageCatalogue catalogue;
    EXPECT_EQ(catalogue.message(11), "Searching UPnP Devices! Please wait.");
    EXPECT_EQ(catalogue.message(42), "Export finished.");
    EXPECT_EQ(catalogue.message(45),
              "Probably because of a timeout, username/password error or device has been set.");
    EXPECT_EQ(catalogue.message(5), "");
    EXPECT_EQ(catalogue.item(0), "Notice");
    EXPECT_EQ(catalogue.item(65), "S/N");
    EXPECT_EQ(catalogue.item(66), "");
    EXPECT_EQ(catalogue.text(CatalogueTable::ErrorMessage, 0), "");
    EXPECT_EQ(catalogue.item(-1), "");
    EXPECT_EQ(catalogue.item(256), "");
}

TEST(MessageCatalogue, EnglishDataReplacesDefaultsThatDiffer) {
    MessageCatalogue catalogue;
    catalogue.fill(builtin(), "English");
    EXPECT_EQ(catalogue.message(11), "Searching Upnp Devices! Please wait.");
    EXPECT_EQ(catalogue.message(42), "Export finish.");
    EXPECT_EQ(catalogue.message(43), "Export fail.");
    // The English data repeats every ItemString default.
    const MessageCatalogue defaults;
    for (int key = 0; key < MessageCatalogue::kTableSize; ++key) {
        EXPECT_EQ(catalogue.item(key), defaults.item(key)) << key;
    }
}

TEST(MessageCatalogue, SwitchingAndBackKeepsEntriesNoLanguageHolds) {
    const auto data = builtin();
    MessageCatalogue catalogue;
    catalogue.fill(data, "English");
    catalogue.fill(data, "German");
    EXPECT_EQ(catalogue.item(4), "Fehler");
    EXPECT_EQ(catalogue.message(44), "Send control packet failed.");
    catalogue.fill(data, "English");
    EXPECT_EQ(catalogue.item(4), "Error");
    EXPECT_EQ(catalogue.message(44), "Send control packet failed.");
    EXPECT_EQ(catalogue.message(45),
              "Probably because of a timeout, username/password error or device has been set.");
}

TEST(MessageCatalogue, KeysOutsideTheTablesAreIgnored) {
    LanguageData data;
    data.load({"[Info]\nLanguage=Test\n[Message]\n300=far\n-1=below\n99999999999=huge\nabc=zero\n2=two\n"});
    MessageCatalogue catalogue;
    const MessageCatalogue before;
    catalogue.fill(data, "Test");
    EXPECT_EQ(catalogue.message(0), "zero");  // a key that is not a number counts as 0
    EXPECT_EQ(catalogue.message(2), "two");
    for (int key = 3; key < MessageCatalogue::kTableSize; ++key) {
        EXPECT_EQ(catalogue.message(key), before.message(key)) << key;
    }
    catalogue.fill(data, "Absent");
    EXPECT_EQ(catalogue.message(2), "two");
}

TEST(MessageCatalogue, ExpandsParagraphEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"one\\n\\ntwo", "one\n\ntwo"},
        {"a\\n\\nb\\n\\nc", "a\n\nb\n\tc"},
        {"end\\", "end\n\n"},
        {"\\x", "\n\n"},
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(ExpandCatalogueEscapes(raw), expected) << raw;
    }
}

}  // namespace
}  // namespace nodequest
