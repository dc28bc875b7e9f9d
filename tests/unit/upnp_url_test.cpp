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

}  // namespace
}  // namespace nodequest
