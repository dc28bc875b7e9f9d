/*
 * Tests the maker filter and the removal of repeated devices, both working on UpnpEntry texts.
 */
#include "discovery/upnp_entry.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Sets only the maker, the unique device name and the description; all other texts keep their
// defaults.
UpnpEntry entryOf(const char* maker, const char* udn, const char* description = "") {
    UpnpEntry entry;
    entry.text(kUpnpManufacturerName) = maker;
    entry.text(kUpnpUniqueDeviceName) = udn;
    entry.text(kUpnpDescription) = description;
    return entry;
}

TEST(UpnpEntry, KeptMakersMatchCaseExactly) {
    struct Case {
        const char* maker;
        bool kept;
    };
    for (const Case& c : {Case{"AXIS", true}, Case{"AXIS Communications AB", true}, Case{"Vivotek", true},
                          Case{"Vivotek Inc.", true}, Case{"axis", false}, Case{"Axis", false},
                          Case{"VIVOTEK", false}, Case{"", false}, Case{"Acme", false}}) {
        // Makers pass only when the case matches exactly; the longer names that begin with a kept
        // name also pass, while other spellings, empty text and unknown makers are dropped.
        EXPECT_EQ(IsKeptUpnpMaker(entryOf(c.maker, "")), c.kept) << c.maker;
    }
}

TEST(UpnpEntry, RepeatedDevicesKeepTheirFirstEntry) {
    std::vector<UpnpEntry> entries = {entryOf("AXIS", "uuid:a", "first"), entryOf("AXIS", "uuid:b"),
                                      entryOf("AXIS", "uuid:a", "again"), entryOf("AXIS", ""),
                                      entryOf("AXIS", "")};
    // A later entry whose unique device name was already seen is removed, and the first entry and
    // the order are kept. Empty names are never treated as repeats of one another, so both empty
    // entries stay.
    DropRepeatedDevices(entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text(kUpnpDescription), "first");
    EXPECT_EQ(entries[1].text(kUpnpUniqueDeviceName), "uuid:b");
    EXPECT_EQ(entries[2].text(kUpnpUniqueDeviceName), "");
    EXPECT_EQ(entries[3].text(kUpnpUniqueDeviceName), "");
}

}  // namespace
}  // namespace nodequest
