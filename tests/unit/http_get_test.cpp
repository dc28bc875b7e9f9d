/*
 * Checks ParseHttpAddress, which splits an http URL into host, port and path, using port 80 and
 * path "/" when they are absent, and returns no value for anything it rejects.
 */
#include "platform/http_get.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(HttpGet, AddressesAreSplitIntoHostPortAndPath) {
    struct Case {
        const char* url;
        bool valid;
        const char* host;
        int port;
        const char* path;
    };
    // Rejected inputs: an empty host, a port above 65535 or with a letter in it, a scheme other
    // than http, a space in the path or host, and a carriage return with line feed in the host or
    // path.
    const Case cases[] = {
        {"http://10.0.0.1/device.get?DeviceType=ALL", true, "10.0.0.1", 80, "/device.get?DeviceType=ALL"},
        {"http://relay.example:8080/x", true, "relay.example", 8080, "/x"},
        {"http://host", true, "host", 80, "/"},
        {"http://:80/x", false, "", 0, ""},
        {"http://host:99999/", false, "", 0, ""},
        {"http://host:8o/", false, "", 0, ""},
        {"https://host/", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},
        {"http://bad host/", false, "", 0, ""},
        {"http://host\r\nX:1/", false, "", 0, ""},
        {"http://host/a\r\nX: y", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        const auto address = ParseHttpAddress(c.url);
        ASSERT_EQ(address.has_value(), c.valid) << c.url;
        if (c.valid) {
            EXPECT_EQ(address->host, c.host);
            EXPECT_EQ(address->port, c.port);
            EXPECT_EQ(address->path, c.path);
        }
    }
}

}  // namespace
}  // namespace nodequest
