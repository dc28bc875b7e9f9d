/*
 * Tests FindSearchProblems and DiagnoseSearch, which turn a DeviceSearchResult and the search's
 * settings (adapter addresses, relay address, protocol) into problem texts. FindSearchProblems
 * yields only search-wide problems: a silent adapter, a full receive store, or a relay failure
 * when a relay search found nothing. DiagnoseSearch puts those before the per-device problems.
 */
#include "ui/search_problems.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Collects the texts and checks on the way that each problem is search-wide, with an empty IP.
std::vector<std::string> texts(const SearchProblems& problems) {
    std::vector<std::string> lines;
    for (const auto& problem : problems) {
        EXPECT_TRUE(problem.ip.empty());
        lines.push_back(problem.text);
    }
    return lines;
}

TEST(SearchProblems, AdapterWithoutAnswerWhileOthersAnsweredIsNamed) {
    DeviceSearchResult result;
    // Answer counts are indexed like the adapter list, so the second adapter, with 0 answers while
    // the others had some, is the one named.
    result.adapterAnswers = {3, 0, 1};
    const auto lines = texts(FindSearchProblems(result, {{"10.0.0.1", "10.1.0.1", "10.2.0.1"}}));
    ASSERT_EQ(lines.size(), 1u);
    // An rfind at position 0 that returns 0 is a starts-with test.
    EXPECT_EQ(lines[0].rfind("The adapter 10.1.0.1 got no answer while others did", 0), 0u);
    EXPECT_NE(lines[0].find("UDP port 6667"), std::string::npos);
    EXPECT_NE(lines[0].find("nft list ruleset"), std::string::npos);
}

TEST(SearchProblems, NoAdapterIsBlamedWhenNoneAnswered) {
    DeviceSearchResult result;
    result.adapterAnswers = {0, 0};
    // When no adapter answered, none is singled out.
    EXPECT_TRUE(FindSearchProblems(result, {{"10.0.0.1", "10.1.0.1"}}).empty());
}

TEST(SearchProblems, FilledStoreAdvisesAllNetCard) {
    DeviceSearchResult result;
    result.storeFull = true;
    const auto lines = texts(FindSearchProblems(result, {}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"All NetCard\""), std::string::npos);
}

// Parameter set: title names the test instance, and expectedStart is compared as a prefix of the
// single problem text. protocol defaults to TCP.
struct RelayCase {
    const char* title;
    RelayFailure failure;
    std::string relay;
    std::string expectedStart;
    std::string protocol = "TCP";
};

class RelayProblems : public testing::TestWithParam<RelayCase> {};

TEST_P(RelayProblems, RelayThatFoundNothingSaysWhy) {
    DeviceSearchResult result;
    result.throughRelay = true;
    result.relayFailure = GetParam().failure;
    // The settings brace list has no adapters, then the relay address and the protocol.
    const auto lines = texts(FindSearchProblems(result, {{}, GetParam().relay, GetParam().protocol}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, GetParam().expectedStart.size()), GetParam().expectedStart) << lines[0];
}

// Connect failures are told apart by their ConnectFailure value, and a relay that stayed silent is
// worded by protocol (TCP or UDP). A relay given as a name is reported as not being an IPv4
// address, and the unresolved case sets only its first member.
const RelayCase kRelayCases[] = {
    {"refused",
     {RelayFailure::kConnect, ConnectFailure::kRefused, 6666},
     "10.0.0.2",
     "The relay 10.0.0.2 refused the connection on port 6666"},
    {"no_route",
     {RelayFailure::kConnect, ConnectFailure::kNoRoute, 6666},
     "10.0.0.2",
     "No route to the relay 10.0.0.2 (port 6666)"},
    {"timeout",
     {RelayFailure::kConnect, ConnectFailure::kTimedOut, 6666},
     "10.0.0.2",
     "The relay 10.0.0.2 did not answer the connection on port 6666 in time"},
    {"silent",
     {RelayFailure::kNoAnswer, ConnectFailure::kNone, 6666},
     "10.0.0.2",
     "The relay 10.0.0.2 accepted the connection on port 6666 but sent no answer in time"},
    {"udp_silent",
     {RelayFailure::kNoAnswer, ConnectFailure::kNone, 6666},
     "10.0.0.2",
     "The relay 10.0.0.2 sent no answer to its UDP port 6666 in time",
     "UDP"},
    {"name",
     {RelayFailure::kName, ConnectFailure::kNone, 6666},
     "relay.site",
     "\"relay.site\" is not an IPv4 address"},
    {"unresolved",
     {RelayFailure::kUnresolved},
     "nowhere.invalid",
     "The name \"nowhere.invalid\" does not resolve"},
    {"not_relay_page",
     {RelayFailure::kNotRelayPage, ConnectFailure::kNone, 80},
     "10.0.0.2",
     "The page at port 80 of 10.0.0.2 is not a relay's device table: add the relay page's port to the "
     "address "
     "(10.0.0.2:PORT)."},
};

INSTANTIATE_TEST_SUITE_P(Failures, RelayProblems, testing::ValuesIn(kRelayCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(SearchProblems, RelayThatFoundDevicesOrBroadcastHasNoRelayProblem) {
    DeviceSearchResult result;
    // A relay failure is ignored unless the search went through a relay, and it is also ignored
    // once the relay search found a device.
    result.relayFailure = {RelayFailure::kNoAnswer};
    EXPECT_TRUE(FindSearchProblems(result, {}).empty());
    result.throughRelay = true;
    result.table.devices.push_back(EmptyRecord());
    EXPECT_TRUE(FindSearchProblems(result, {{}, "10.0.0.2", "TCP"}).empty());
}

TEST(SearchProblems, DiagnosisListsTheSearchsProblemsBeforeTheDevices) {
    DeviceSearchResult result;
    result.storeFull = true;
    tComUnitInfo record = EmptyRecord();
    setField(record.ip, "10.0.0.1");
    setField(record.mac, "00:01");
    result.table.devices = {record};
    // The full store gives one search-wide problem and the device gives one of its own; the
    // search-wide one is listed first.
    const auto problems = DiagnoseSearch(result, {}, {{"10.0.0.1", "255.0.0.0"}});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(problems[0].ip.empty());
    EXPECT_EQ(problems[1].ip, "10.0.0.1");
}

}  // namespace
}  // namespace nodequest
