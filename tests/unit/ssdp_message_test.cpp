/*
 * Tests SSDP message handling. ParseSsdpSearch returns the search target of an M-SEARCH request.
 * ParseSsdpAnswer returns the location, search target, USN and server of an answer, or nothing
 * unless it is a 200 response with a non-blank LOCATION header.
 */
#include "discovery/ssdp_message.h"

#include <gtest/gtest.h>

#include "unit/asset_file.h"

namespace nodequest {
namespace {

TEST(SsdpMessage, SearchRequestRoundTrips) {
    // The second argument becomes the MX header.
    const std::string request = BuildSsdpSearch(kSsdpRootDevice, 2);
    EXPECT_EQ(request.rfind("M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nMX: 2\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
    EXPECT_EQ(ParseSsdpSearch(request), std::optional<std::string>("upnp:rootdevice"));
    // Method and header names match without case, bare newlines are accepted, and the ST value is
    // trimmed.
    EXPECT_EQ(ParseSsdpSearch("m-search * http/1.1\nst:  ssdp:all \nman: \"ssdp:discover\"\n\n"),
              std::optional<std::string>("ssdp:all"));
}

TEST(SsdpMessage, NotASearchRequest) {
    // Refused: empty text, a NOTIFY, an M-SEARCH with only an ST line, and a response.
    for (const char* text :
         {"", "NOTIFY * HTTP/1.1\r\nNT: upnp:rootdevice\r\n\r\n",
          "M-SEARCH * HTTP/1.1\r\nST: upnp:rootdevice\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\n"}) {
        EXPECT_FALSE(ParseSsdpSearch(text)) << text;
    }
}

TEST(SsdpMessage, ReadsACapturedAnswer) {
    const auto answer = ParseSsdpAnswer(ReadAsset("upnp/ssdp_answer_axis.txt"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->location, "http://10.0.0.5:49152/rootdesc1.xml");
    EXPECT_EQ(answer->searchTarget, "upnp:rootdevice");
    EXPECT_EQ(answer->usn, "uuid:Upnp-BasicDevice-1_0-ACCC8E123456::upnp:rootdevice");
    EXPECT_EQ(answer->server, "Linux/4.9, UPnP/1.0, Portable SDK for UPnP devices/1.6.22");
}

TEST(SsdpMessage, AnswerBuiltBySimulatorReadsBack) {
    const SsdpAnswer sent{"http://127.0.0.2:5000/d.xml", "upnp:rootdevice", "uuid:x::upnp:rootdevice", "sim"};
    const auto read = ParseSsdpAnswer(BuildSsdpAnswer(sent));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->location, sent.location);
    EXPECT_EQ(read->usn, sent.usn);
    EXPECT_EQ(read->server, sent.server);
}

TEST(SsdpMessage, HeaderNamesIgnoreCaseAndFirstLocationWins) {
    // Header names ignore case, and the first LOCATION line is the one kept.
    const auto answer = ParseSsdpAnswer("HTTP/1.0 200 OK\nlocation:http://a/1\nLocation: http://b/2\n\n");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->location, "http://a/1");
}

TEST(SsdpMessage, DropsAnswersWithoutUsableLocation) {
    // Refused: empty text, no LOCATION, a blank one, a 404, a four-digit status, a NOTIFY, a
    // LOCATION after the blank line that ends the headers, and binary bytes.
    for (const char* text :
         {"", "HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\n\r\n", "HTTP/1.1 200 OK\r\nLOCATION:   \r\n\r\n",
          "HTTP/1.1 404 Not Found\r\nLOCATION: http://10.0.0.5/\r\n\r\n",
          "HTTP/1.1 2000 OK\r\nLOCATION: http://10.0.0.5/\r\n\r\n",
          "NOTIFY * HTTP/1.1\r\nLOCATION: http://10.0.0.5/\r\n\r\n",
          "HTTP/1.1 200 OK\r\n\r\nLOCATION: http://10.0.0.5/\r\n", "\xff\xfe\x00garbage"}) {
        EXPECT_FALSE(ParseSsdpAnswer(text)) << text;
    }
}

TEST(SsdpMessage, CutAnswersNeverYieldAForeignLocation) {
    const std::string full = ReadAsset("upnp/ssdp_answer_axis.txt");
    const std::string location = "http://10.0.0.5:49152/rootdesc1.xml";
    // Every prefix of the captured answer is tried. Whenever one parses, its location must be a
    // leading part of the real one, so a cut never yields a different URL.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const auto answer = ParseSsdpAnswer(std::string_view(full).substr(0, length));
        if (answer) {
            EXPECT_EQ(location.rfind(answer->location, 0), 0u)
                << "cut at " << length << ": " << answer->location;
        }
    }
}

}  // namespace
}  // namespace nodequest
