/*
 * Tests ParseDeviceDescription, which reads UPnP device description XML into a UpnpEntry of
 * kUpnpTextCount texts and makes relative URLs absolute against the description's location. Input
 * that is not a complete description is refused. The count texts and the icon URL are derived, not
 * copied from single elements.
 */
#include "discovery/upnp_description.h"

#include <gtest/gtest.h>

#include "unit/asset_file.h"

namespace nodequest {
namespace {

using Expected = std::array<const char*, kUpnpTextCount>;

// Compares every text slot in order and labels any failure with that slot's name from
// kUpnpTextLabels.
void expectTexts(const UpnpEntry& entry, const Expected& expected) {
    for (std::size_t index = 0; index < kUpnpTextCount; ++index) {
        EXPECT_EQ(entry.texts[index], expected[index]) << kUpnpTextLabels[index];
    }
}

TEST(UpnpDescription, AxisDescriptionFillsEveryText) {
    const auto entry =
        ParseDeviceDescription(ReadAsset("upnp/axis_description.xml"), "http://10.0.0.5:49152/rootdesc1.xml");
    ASSERT_TRUE(entry);
    expectTexts(*entry,
                {"No: Zero children", "AXIS M3045-V Fixed Dome Network Camera", "AXIS M3045-V - ACCC8E123456",
                 "No", "http://10.0.0.5:80/icons/icon32.gif", "Yes", "AXIS", "http://www.axis.com/",
                 "AXIS M3045-V", "M3045-V", "http://www.axis.com/", "This is a topmost device",
                 "http://10.0.0.5:8080/", "This is a topmost device", "ACCC8E123456", "Yes: One service",
                 "urn:schemas-upnp-org:device:Basic:1", "uuid:Upnp-BasicDevice-1_0-ACCC8E123456", ""});
}

TEST(UpnpDescription, PrefixedVivotekDescriptionResolvesAgainstLocation) {
    const auto entry = ParseDeviceDescription(ReadAsset("upnp/vivotek_description.xml"),
                                              "http://10.0.0.7:49153/upnp/desc.xml");
    ASSERT_TRUE(entry);
    expectTexts(
        *entry,
        {"Yes: 2 children", "Fixed Dome Network Camera", "FD8134 (Lobby)", "Yes", "", "Yes", "Vivotek Inc.",
         "http://www.vivotek.com", "FD8134", "FD8134", "", "This is a topmost device",
         "http://10.0.0.7:49153/index.html", "This is a topmost device", "", "Yes: 2services",
         "urn:schemas-upnp-org:device:NetworkCamera:1", "uuid:vivotek-fd8134-0002D1123456", "012345678905"});
}

TEST(UpnpDescription, CountTexts) {
    struct Case {
        std::size_t count;
        const char* children;
        const char* services;
    };
    // The wording changes between one and more, the services text has no space after the number (2
    // gives "Yes: 2services"), and zero gives "No" for both.
    for (const Case& c :
         {Case{0, "No: Zero children", "No: Zero services"}, Case{1, "Yes: One child", "Yes: One service"},
          Case{2, "Yes: 2 children", "Yes: 2services"}, Case{12, "Yes: 12 children", "Yes: 12services"}}) {
        EXPECT_EQ(ChildrenText(c.count), c.children);
        EXPECT_EQ(ServicesText(c.count), c.services);
    }
}

TEST(UpnpDescription, IconClosestToThirtyTwoGifWins) {
    const char* xml = R"(<root><device><iconList>
        <icon><mimetype>image/gif</mimetype><width>48</width><height>48</height><depth>8</depth><url>/48.gif</url></icon>
        <icon><mimetype>IMAGE/GIF</mimetype><width>32</width><height>32</height><depth>24</depth><url>/32x24.gif</url></icon>
        <icon><mimetype>image/jpeg</mimetype><width>32</width><height>32</height><depth>8</depth><url>/32.jpg</url></icon>
        </iconList></device></root>)";
    const auto entry = ParseDeviceDescription(xml, "http://10.0.0.5/d.xml");
    ASSERT_TRUE(entry);
    // The relative icon URL is joined to the scheme and host of the location.
    EXPECT_EQ(entry->text(kUpnpIconUrl), "http://10.0.0.5/32x24.gif");
}

TEST(UpnpDescription, MissingElementsGiveEmptyTexts) {
    const auto entry = ParseDeviceDescription(
        "<root><device><manufacturer>AXIS</manufacturer></device></root>", "http://10.0.0.5/d.xml");
    ASSERT_TRUE(entry);
    // Missing elements give empty texts instead of refusing the whole description, as long as root
    // and device are present.
    for (const UpnpText empty : {kUpnpDescription, kUpnpFriendlyName, kUpnpIconUrl, kUpnpPresentationUrl,
                                 kUpnpSerialNumber, kUpnpUniqueDeviceName, kUpnpUpc}) {
        EXPECT_EQ(entry->text(empty), "") << kUpnpTextLabels[empty];
    }
}

TEST(UpnpDescription, RefusesWhatIsNotADescription) {
    // The refused inputs are empty text, plain text, HTML, an unclosed element, a root without a
    // device, a NUL inside the XML, and 64 KiB of '<'.
    const std::string huge(1 << 16, '<');
    for (const std::string& text :
         {std::string(), std::string("not xml at all"), std::string("<html><body>camera</body></html>"),
          std::string("<root><device><friendlyName>x</device></root>"),
          std::string("<root><specVersion/></root>"), std::string("<root>\0<device/></root>", 23), huge}) {
        EXPECT_FALSE(ParseDeviceDescription(text, "http://10.0.0.5/")) << text.substr(0, 40);
    }
}

TEST(UpnpDescription, CutDescriptionsAreRefused) {
    const std::string full = ReadAsset("upnp/axis_description.xml");
    const std::size_t rootEnd = full.rfind("</root>");
    ASSERT_NE(rootEnd, std::string::npos);
    // Every cut that ends before "</root>" begins must be refused, so a truncated text never gives
    // a partial entry, while the full text still parses.
    for (std::size_t length = 0; length <= rootEnd; ++length) {
        EXPECT_FALSE(ParseDeviceDescription(std::string_view(full).substr(0, length), "http://10.0.0.5/"))
            << "cut at " << length;
    }
    EXPECT_TRUE(ParseDeviceDescription(full, "http://10.0.0.5/"));
}

}  // namespace
}  // namespace nodequest
