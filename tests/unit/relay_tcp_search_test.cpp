#include "discovery/relay_tcp_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

namespace nodequest {
namespace {

std::string macOf(int index) {
    char mac[18];
    std::snprintf(mac, sizeof(mac), "00:11:22:33:%02X:%02X", (index >> 8) & 0xFF, index & 0xFF);
    return mac;
}

std::string deviceText(int index, std::size_t namePadding) {
    return "Orvantech,01,CAM-100,IPCAM,Door" + std::string(namePadding, 'n') + ",10.0." +
           std::to_string(index / 250) + "." + std::to_string(index % 250 + 1) +
           ",80,255.255.255.0,10.0.0.254,8.8.8.8," + macOf(index) + ",dev0,dhcp;V1.2.3;none,1";
}

std::string encodedAnswer(const std::string& plain) {
    std::string inverted = plain;
    InvertBytes(reinterpret_cast<std::uint8_t*>(inverted.data()), inverted.size());
    return EncodeBase64(inverted);
}

// A relay that knows more devices than the receive buffer holds: the answer is cut at the buffer's end,
// wherever that falls in a device text. Each device whose text arrived whole is found; the cut one is
// left out rather than stored with a shortened MAC, note or flag.
TEST(ParseRelayAnswer, AnswerCutAtTheBufferEndKeepsOnlyWholeDeviceTexts) {
    for (std::size_t padding = 0; padding < 120; ++padding) {
        std::string plain;
        std::vector<std::string> texts;
        while (plain.size() < kPacketBufferSize / 4 * 3 + 200) {
            texts.push_back(deviceText(static_cast<int>(texts.size()), padding));
            plain += texts.back() + '\0';
        }
        const std::string answer = encodedAnswer(plain).substr(0, kPacketBufferSize);
        const std::size_t decoded = answer.size() / 4 * 3;
        std::size_t whole = 0;
        for (std::size_t end = 0; whole < texts.size() && end + texts[whole].size() + 1 <= decoded; ++whole) {
            end += texts[whole].size() + 1;
        }
        Log log;
        DeviceTable table;
        ParseRelayAnswer(answer, true, table, log);
        ASSERT_EQ(table.devices.size(), whole) << "padding " << padding;
        for (std::size_t index = 0; index < whole; ++index) {
            EXPECT_EQ(fieldText(table.devices[index].mac), macOf(static_cast<int>(index)));
            EXPECT_EQ(recordFieldText(table.devices[index], 11), "1") << index;
        }
    }
}

// An answer the relay closed by itself is read whole, its last text even without a final NUL; one the
// relay left open (time ran out) keeps only its whole texts.
TEST(ParseRelayAnswer, ClosedAnswerReadsEveryTextAndAnOpenOneItsWholeTexts) {
    struct Case {
        std::string plain;
        bool closedByRelay;
        std::size_t devices;
    };
    const std::string two = deviceText(1, 0) + '\0' + deviceText(2, 0);
    for (const Case& c : {Case{two, true, 2}, Case{two + '\0', true, 2}, Case{two + '\0', false, 2},
                          Case{two, false, 1}, Case{deviceText(1, 0).substr(0, 60), false, 0}}) {
        Log log;
        DeviceTable table;
        EXPECT_EQ(ParseRelayAnswer(encodedAnswer(c.plain), c.closedByRelay, table, log),
                  static_cast<int>(c.devices));
        ASSERT_EQ(table.devices.size(), c.devices);
        for (std::size_t index = 0; index < c.devices; ++index) {
            EXPECT_EQ(fieldText(table.devices[index].mac), macOf(static_cast<int>(index) + 1));
        }
    }
}

}  // namespace
}  // namespace nodequest
