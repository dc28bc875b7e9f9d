#include "discovery/onvif_adapters.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

AdapterQuery twoAdapters() {
    AdapterQuery query;
    query.adapters.resize(2);
    query.adapters[0].addresses = {{"10.31.1.1", "255.255.255.0"}, {"10.31.1.2", "255.255.255.0"}};
    query.adapters[1].addresses = {{"10.31.2.1", "255.255.0.0"}};
    return query;
}

TEST(OnvifAdapters, AllNetCardTakesEveryAddressAndOneAdapterItsOwnMask) {
    const std::vector<OnvifSearchAdapter> all = OnvifAdaptersFor(twoAdapters(), "");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].address, "10.31.2.1");
    EXPECT_EQ(all[2].netmask, "255.255.0.0");
    const std::vector<OnvifSearchAdapter> one = OnvifAdaptersFor(twoAdapters(), "10.31.1.2");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].netmask, "255.255.255.0");
    const std::vector<OnvifSearchAdapter> unlisted = OnvifAdaptersFor(twoAdapters(), "127.0.0.1");
    ASSERT_EQ(unlisted.size(), 1u);
    EXPECT_EQ(unlisted[0].netmask, "255.255.255.255");
}

TEST(OnvifAdapters, TheSearchFollowsTheRequestsAdapterAndDelay) {
    SearchRequest request;
    request.adapters.add("10.31.1.1");
    request.adapters.add("10.31.2.1");
    request.adapterIndex = 2;  // "All NetCard"
    request.delay = DelayTime::kShort;
    OnvifSearchOptions options = OnvifSearchFor(request, twoAdapters());
    EXPECT_EQ(options.adapters.size(), 3u);
    EXPECT_EQ(options.window, WaitsForDelay(DelayTime::kShort).firstWait);
    request.adapterIndex = 1;
    request.adapterText = "10.31.2.1";
    options = OnvifSearchFor(request, twoAdapters());
    ASSERT_EQ(options.adapters.size(), 1u);
    EXPECT_EQ(options.adapters[0].address, "10.31.2.1");
}

}  // namespace
}  // namespace nodequest
