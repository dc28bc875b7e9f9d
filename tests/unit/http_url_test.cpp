#include "platform/http_url.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

struct UrlCase {
    const char* url;
    const char* host;
    int port;
    const char* path;
};

TEST(ParseHttpUrl, SplitsHostPortAndPath) {
    const UrlCase cases[] = {
        {"http://10.0.0.1/device.get?DeviceType=ALL", "10.0.0.1", 80, "/device.get?DeviceType=ALL"},
        {"http://relay.example:8080/x", "relay.example", 8080, "/x"},
        {"http://host", "host", 80, "/"},
        {"http://10.0.0.5:49152/rootdesc1.xml", "10.0.0.5", 49152, "/rootdesc1.xml"},
        {"HTTP://camera.local", "camera.local", 80, "/"},
        {"http://user@10.0.0.5?a=b", "10.0.0.5", 80, "/?a=b"},
        {"http://10.0.0.5#top", "10.0.0.5", 80, "/#top"},
        {"http://[fe80::1]:8080/x", "fe80::1", 8080, "/x"},
    };
    for (const auto& c : cases) {
        const auto url = ParseHttpUrl(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->host, c.host) << c.url;
        EXPECT_EQ(url->port, c.port) << c.url;
        EXPECT_EQ(url->path, c.path) << c.url;
    }
}

TEST(ParseHttpUrl, RefusesWhatItCannotFetch) {
    for (const char* url :
         {"https://10.0.0.5/", "ftp://10.0.0.5/", "https://host/", "http://", "http://:80/x", "http://:80/",
          "http://10.0.0.5:0/", "http://10.0.0.5:65536/", "http://host:99999/", "http://10.0.0.5:8o/",
          "http://[::1/", "http://[::1]x/", "10.0.0.5/x", "http://host/a b", "http://bad host/",
          "http://bad_host/", "http://host\r\nX:1/", "http://host/a\r\nX: y", "http://host/a\tb"}) {
        EXPECT_FALSE(ParseHttpUrl(url)) << url;
    }
}

}  // namespace
}  // namespace nodequest
