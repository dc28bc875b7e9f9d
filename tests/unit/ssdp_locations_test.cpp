/*
 * Tests DescriptionLocations, which reads the LOCATION of each SSDP answer. It keeps a location
 * only when it is a plain http URL whose host is the address the datagram came from, drops
 * repeats, and stops at a count limit; dropped datagrams are logged.
 */
#include "discovery/ssdp_locations.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Builds a well-formed answer for the given location, paired with the source address.
SsdpDatagram answer(const std::string& location, const std::string& source) {
    return SsdpDatagram{BuildSsdpAnswer({location, "upnp:rootdevice", "uuid:1::upnp:rootdevice", "t"}),
                        source};
}

TEST(SsdpLocations, KeepsEachLocationOnItsOwnHostOnce) {
    Log log;
    const std::vector<SsdpDatagram> datagrams = {
        answer("http://10.0.0.5:49152/a.xml", "10.0.0.5"),
        SsdpDatagram{"HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\n\r\n", "10.0.0.6"},
        answer("http://10.0.0.99/evil.xml", "10.0.0.7"),
        answer("http://camera.local/d.xml", "10.0.0.8"),
        answer("https://10.0.0.9/d.xml", "10.0.0.9"),
        answer("http://10.0.0.5:49152/a.xml", "10.0.0.5"),
        answer("http://10.0.0.10/d.xml", "10.0.0.10"),
        SsdpDatagram{"\x01\x02 not text", "10.0.0.11"},
    };
    EXPECT_EQ(DescriptionLocations(datagrams, 64, log),
              (std::vector<std::string>{"http://10.0.0.5:49152/a.xml", "http://10.0.0.10/d.xml"}));
    EXPECT_TRUE(log.contains("SSDP location of [10.0.0.7] on another host dropped\n"));
    EXPECT_TRUE(log.contains("SSDP datagram from [10.0.0.6] without LOCATION dropped\n"));
}

TEST(SsdpLocations, StopsAtTheLimit) {
    Log log;
    std::vector<SsdpDatagram> datagrams;
    for (int host = 1; host <= 10; ++host) {
        const std::string ip = "10.0.1." + std::to_string(host);
        datagrams.push_back(answer("http://" + ip + "/d.xml", ip));
    }
    const std::vector<std::string> kept = DescriptionLocations(datagrams, 3, log);
    ASSERT_EQ(kept.size(), 3u);
    // With a limit of 3, the first three locations are kept in input order.
    EXPECT_EQ(kept.back(), "http://10.0.1.3/d.xml");
}

}  // namespace
}  // namespace nodequest
