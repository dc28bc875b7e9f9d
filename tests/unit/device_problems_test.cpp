/*
 * Tests FindDeviceProblems, which checks found device records against each other and against the
 * host's adapter addresses, and reports each problem with its row's IP and MAC. Records are built
 * from a small Dev description and problems become "ip mac: text" lines. Each expected entry only
 * has to match the start of its line, in order. RowProblemTexts picks one row's texts and
 * HostAddresses flattens an adapter query.
 */
#include "ui/device_problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nodequest {
namespace {

// Only the fields a test varies; the defaults fit the host's 192.168.1.x subnet, and every other
// field keeps EmptyRecord's value.
struct Dev {
    std::string ip;
    std::string mac;
    std::string netmask = "255.255.255.0";
    std::string gateway = "192.168.1.1";
    std::string name = "cam";
};

tComUnitInfo record(const Dev& dev) {
    tComUnitInfo record = EmptyRecord();
    setField(record.model, "NVS-100");
    setField(record.name, dev.name);
    setField(record.ip, dev.ip);
    setField(record.mac, dev.mac);
    setField(record.netmask, dev.netmask);
    setField(record.gateway, dev.gateway);
    return record;
}

// Two host addresses, a /24 and a /16, so a device fits if it lies in either subnet.
const std::vector<AdapterAddress> kHost = {{"192.168.1.100", "255.255.255.0"}, {"10.1.0.5", "255.255.0.0"}};

// One fleet and the problems expected for it: each as "ip mac: " and the start of its text.
struct FleetCase {
    const char* title;
    std::vector<Dev> fleet;
    std::vector<std::string> expected;
};

class DeviceProblems : public testing::TestWithParam<FleetCase> {};

// Each problem as "ip mac: text".
std::vector<std::string> lines(const SearchProblems& problems) {
    std::vector<std::string> lines;
    for (const auto& problem : problems) {
        lines.push_back(problem.ip + " " + problem.mac + ": " + problem.text);
    }
    return lines;
}

TEST_P(DeviceProblems, FleetShowsTheExpectedProblems) {
    std::vector<tComUnitInfo> records;
    for (const auto& dev : GetParam().fleet) {
        records.push_back(record(dev));
    }
    // true asks for the subnet checks; the relayed-device test below passes false to skip them.
    const std::vector<std::string> found = lines(FindDeviceProblems(records, kHost, true));
    ASSERT_EQ(found.size(), GetParam().expected.size());
    for (std::size_t index = 0; index < found.size(); ++index) {
        // rfind from position 0 only matches at the start, so each expected text is a prefix of
        // the found line.
        EXPECT_EQ(found[index].rfind(GetParam().expected[index], 0), 0u) << found[index];
    }
}

const FleetCase kFleets[] = {
    {"clean",
     {{"192.168.1.10", "00:01"}, {"192.168.1.11", "00:02"}, {"10.1.7.7", "00:03", "255.255.0.0", "10.1.0.1"}},
     {}},
    {"duplicate_address",
     {{"192.168.1.10", "00:01"}, {"192.168.1.10", "00:02"}},
     {"192.168.1.10 00:01: Address conflict:", "192.168.1.10 00:02: Address conflict:"}},
    {"own_address", {{"192.168.1.100", "00:01"}}, {"192.168.1.100 00:01: The device uses"}},
    {"one_mac_two_addresses",
     {{"192.168.1.10", "00:01"}, {"192.168.1.20", "00:01"}},
     {"192.168.1.10 00:01: This MAC also", "192.168.1.20 00:01: This MAC also"}},
    {"shared_mac",
     {{"192.168.1.10", "00:01", "255.255.255.0", "192.168.1.1", "door"},
      {"192.168.1.20", "00:01", "255.255.255.0", "192.168.1.1", "gate"}},
     {"192.168.1.10 00:01: Shared MAC:", "192.168.1.20 00:01: Shared MAC:"}},
    {"foreign_subnet",
     {{"172.16.0.9", "00:01", "255.255.255.0", "0.0.0.0"}},
     {"172.16.0.9 00:01: Outside every"}},
    {"bad_gateway",
     {{"192.168.1.10", "00:01", "255.255.255.0", "192.168.2.1"}},
     {"192.168.1.10 00:01: The gateway"}},
    {"non_contiguous_netmask",
     {{"192.168.1.10", "00:01", "255.0.255.0", "192.168.1.1"}},
     {"192.168.1.10 00:01: The netmask"}},
    {"no_address_rows_are_passed_over", {{"", "00:01"}, {"bad", "00:01"}}, {}},
    // ONVIF and UPnP rows know no MAC: "NULL" on each is no shared MAC, and a row without one may be the
    // same camera as the family row at its address.
    {"unknown_macs_are_not_shared",
     {{"192.168.1.30", "NULL", "NULL", "NULL", "door"},
      {"192.168.1.31", "NULL", "NULL", "NULL", "gate"},
      {"192.168.1.31", "00:05"}},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Fleets, DeviceProblems, testing::ValuesIn(kFleets),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(DeviceProblemsText, SaysWhatToDo) {
    // The full text of the foreign-subnet problem, offering both ways to reach the device.
    const auto problems =
        FindDeviceProblems({record({"172.16.0.9", "00:01", "255.255.255.0", "0.0.0.0"})}, kHost, true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(
        problems[0].text,
        "Outside every subnet of this computer's adapters: found by broadcast, but HTTP commands will not "
        "reach it. Use Network Setup to move it, or add an address of its subnet to the adapter.");
}

TEST(DeviceProblemsText, RelayedDevicesAreNotMeasuredAgainstOurSubnets) {
    // Nothing is reported with measuring off, nor when the host has no addresses to measure
    // against.
    EXPECT_TRUE(
        FindDeviceProblems({record({"172.16.0.9", "00:01", "255.255.255.0", "0.0.0.0"})}, kHost, false)
            .empty());
    EXPECT_TRUE(
        FindDeviceProblems({record({"172.16.0.9", "00:01", "255.255.255.0", "0.0.0.0"})}, {}, true).empty());
}

TEST(DeviceProblemsText, RowTextsSelectOneRow) {
    const SearchProblems problems = {
        {"1.1.1.1", "a", "x"}, {"1.1.1.1", "b", "y"}, {"", "", "z"}, {"1.1.1.1", "a", "w"}};
    // Only problems whose IP and MAC both match come back, in list order; empty IP and MAC match
    // nothing, not even the problem whose own are empty.
    EXPECT_EQ(RowProblemTexts(problems, "1.1.1.1", "a"), (std::vector<std::string>{"x", "w"}));
    EXPECT_TRUE(RowProblemTexts(problems, "", "").empty());
}

TEST(HostAddressesTest, ListsEveryAddressOfEveryAdapter) {
    AdapterQuery query;
    query.adapters.resize(2);
    query.adapters[0].addresses = {{"10.0.0.1", "255.0.0.0"}, {"10.0.0.2", "255.0.0.0"}};
    query.adapters[1].addresses = {{"192.168.1.1", "255.255.255.0"}};
    EXPECT_EQ(HostAddresses(query).size(), 3u);
    // Addresses come out adapter by adapter, so the third is the second adapter's first.
    EXPECT_EQ(HostAddresses(query)[2].ip, "192.168.1.1");
}

}  // namespace
}  // namespace nodequest
