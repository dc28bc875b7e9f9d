/*
 * Tests the captions of the search-delay button. NextDelayCaption steps Middle to Long to Short
 * and back. Captions come from the catalogue and read back with trailing blanks ignored, and
 * command-line words match the English captions in any case.
 */
#include "ui/delay_caption.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(DelayTime, ButtonCyclesMiddleLongShortAndLeavesOtherCaptions) {
    const std::pair<const char*, const char*> cases[] = {
        {"Middle", "Long"}, {"Long", "Short"}, {"Short", "Middle"}, {"Middle  ", "Long"}, {"other", "other"},
    };
    for (const auto& [caption, next] : cases) {
        EXPECT_EQ(NextDelayCaption(caption), next) << caption;
    }
    // Three presses bring the caption back to where it started.
    std::string caption = "Middle";
    for (int press = 0; press < 3; ++press) {
        caption = NextDelayCaption(caption);
    }
    EXPECT_EQ(caption, "Middle");
}

TEST(DelayCaption, CaptionsComeFromTheCatalogueAndReadBack) {
    MessageCatalogue german;
    german.setText(CatalogueTable::ItemString, item_key::kShort, "Kurz");
    german.setText(CatalogueTable::ItemString, item_key::kMiddle, "Mittel");
    german.setText(CatalogueTable::ItemString, item_key::kLong, "Lang");
    const std::pair<DelayTime, const char*> cases[] = {
        {DelayTime::kShort, "Kurz"}, {DelayTime::kMiddle, "Mittel"}, {DelayTime::kLong, "Lang"}};
    for (const auto& [delay, caption] : cases) {
        EXPECT_EQ(DelayCaption(delay, german), caption);
        EXPECT_EQ(DelayFromCaption(std::string(caption) + "  ", german), delay) << caption;
    }
    // The English caption is not among the German texts, so it reads as Middle, the same fallback
    // that "shorter" and an empty word get below.
    EXPECT_EQ(DelayFromCaption("Long", german), DelayTime::kMiddle);
    // Given the catalogue's captions, the cycle runs on the translated texts.
    EXPECT_EQ(NextDelayCaption("Mittel", DelayCaptionsOf(german)), "Lang");
}

TEST(DelayCaption, CommandLineWordsAreTheEnglishCaptionsInAnyCase) {
    const std::pair<const char*, DelayTime> cases[] = {
        {"short", DelayTime::kShort}, {"middle", DelayTime::kMiddle}, {"long", DelayTime::kLong},
        {"LONG", DelayTime::kLong},   {"Short", DelayTime::kShort},   {"shorter", DelayTime::kMiddle},
        {"", DelayTime::kMiddle},
    };
    for (const auto& [word, delay] : cases) {
        EXPECT_EQ(DelayFromEnglishWord(word), delay) << word;
    }
}

}  // namespace
}  // namespace nodequest
