#include "discovery/upnp_url.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

struct ResolveCase {
    const char* base;
    const char* reference;
    const char* expected;
};

class ResolveUrlTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveUrlTest, ResolvesAgainstTheBase) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(ResolveUrl(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}

INSTANTIATE_TEST_SUITE_P(
    References, ResolveUrlTest,
    testing::Values(
        ResolveCase{"http://10.0.0.5:80/", "/index.html", "http://10.0.0.5:80/index.html"},
        ResolveCase{"http://10.0.0.5:49152/desc/root.xml", "/index.html", "http://10.0.0.5:49152/index.html"},
        ResolveCase{"http://10.0.0.5:49152/desc/root.xml", "icon.gif", "http://10.0.0.5:49152/desc/icon.gif"},
        ResolveCase{"http://10.0.0.5:49152/desc/root.xml?x=/y", "icon.gif",
                    "http://10.0.0.5:49152/desc/icon.gif"},
        ResolveCase{"http://10.0.0.5:8080", "index.html", "http://10.0.0.5:8080/index.html"},
        ResolveCase{"http://10.0.0.5/", "http://10.0.0.9:81/", "http://10.0.0.9:81/"},
        ResolveCase{"http://10.0.0.5/", "//10.0.0.7/", "http://10.0.0.7/"},
        ResolveCase{"http://10.0.0.5/", "", ""}, ResolveCase{"not a url", "index.html", "index.html"}));

TEST(ParseHttpUrl, SplitsHostPortAndPath) {
    const auto withPort = ParseHttpUrl("http://10.0.0.5:49152/rootdesc1.xml");
    ASSERT_TRUE(withPort);
    EXPECT_EQ(withPort->host, "10.0.0.5");
    EXPECT_EQ(withPort->port, 49152);
    EXPECT_EQ(withPort->path, "/rootdesc1.xml");

    const auto bare = ParseHttpUrl("HTTP://camera.local");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->host, "camera.local");
    EXPECT_EQ(bare->port, 80);
    EXPECT_EQ(bare->path, "/");

    const auto query = ParseHttpUrl("http://user@10.0.0.5?a=b");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->host, "10.0.0.5");
    EXPECT_EQ(query->path, "/?a=b");
}

TEST(ParseHttpUrl, RefusesWhatItCannotFetch) {
    for (const char* url :
         {"https://10.0.0.5/", "ftp://10.0.0.5/", "http://", "http://:80/", "http://10.0.0.5:0/",
          "http://10.0.0.5:65536/", "http://10.0.0.5:8o/", "http://[::1/", "10.0.0.5/x"}) {
        EXPECT_FALSE(ParseHttpUrl(url)) << url;
    }
}

}  // namespace
}  // namespace nodequest
