// The simulated ONVIF cameras against an independent client, the npm "onvif" package: its WS-Discovery
// probe finds them over a real multicast route and its device client reads their information. It probes
// for dn:NetworkVideoTransmitter alone, so the camera that declares only tds:Device stays silent to it, as
// such cameras do on real sites. Skips without root, node or the package (scripts/setup installs it).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "netns/netns_fixture.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest::test {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kModules =
    std::filesystem::path(NODEQUEST_BINARY_DIR) / "npm-peers" / "node_modules";

std::string FileText(const std::string& path) {
    std::ifstream stream(path);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

nlohmann::json Camera(const std::string& address, const std::string& endpoint, nlohmann::json types,
                      long long clockOffset) {
    return {{"address", address},
            {"endpoint", endpoint},
            {"types", std::move(types)},
            {"httpPort", 80},
            {"manufacturer", "Acme"},
            {"model", "AC-" + address.substr(8)},
            {"firmware", "2.0.1"},
            {"serial", "SN" + address.substr(8)},
            {"clockOffsetSeconds", clockOffset},
            {"user", "admin"},
            {"password", "pass"}};
}

TEST(OnvifNpmProbe, FindsTheTransmittersAndReadsTheirInformation) {
    NODEQUEST_REQUIRE_NAMESPACES();
    if (RunCommand("command -v node").status != 0 || !std::filesystem::exists(kModules / "onvif")) {
        GTEST_SKIP() << "node or the npm onvif package in " << kModules.string()
                     << " is missing (scripts/setup installs it where npm exists)";
    }
    const nlohmann::json transmitter = {{"ns", "http://www.onvif.org/ver10/network/wsdl"},
                                        {"localName", "NetworkVideoTransmitter"}};
    const nlohmann::json device = {{"ns", "http://www.onvif.org/ver10/device/wsdl"}, {"localName", "Device"}};
    const nlohmann::json fleet = {
        {"family", "Orvantech"},
        {"devices", nlohmann::json::array()},
        {"onvif",
         {Camera("10.79.0.2", "urn:uuid:00000000-0000-4000-8000-000000000002", {transmitter, device}, 0),
          Camera("10.79.0.3", "urn:uuid:00000000-0000-4000-8000-000000000003", {device}, 0),
          Camera("10.79.0.4", "urn:uuid:00000000-0000-4000-8000-000000000004", {transmitter}, 7200)}}};
    const std::filesystem::path fleetFile = std::filesystem::temp_directory_path() /
                                            ("nq-npm-fleet-" + std::to_string(ProcessNumber()) + ".json");
    std::ofstream(fleetFile) << fleet.dump();

    // The cameras in one namespace, the npm client in another, joined by a link with a multicast route.
    ScopedNamespace space("npmonvif");
    ScopedNamespace client("npmclient");
    ASSERT_TRUE(space.ok() && client.ok());
    space.setup("ip link add nq1 type veth peer name nq0 netns " + client.name());
    for (const char* command :
         {"ip link set lo up", "ip addr add 10.79.0.2/24 dev nq1", "ip addr add 10.79.0.3/24 dev nq1",
          "ip addr add 10.79.0.4/24 dev nq1", "ip link set nq1 up", "ip route add 224.0.0.0/4 dev nq1"}) {
        space.setup(command);
    }
    for (const char* command : {"ip link set lo up", "ip addr add 10.79.0.1/24 dev nq0", "ip link set nq0 up",
                                "ip route add 224.0.0.0/4 dev nq0"}) {
        client.setup(command);
    }
    const std::string log = fleetFile.string() + ".log";
    BackgroundProgram devsim({"ip", "netns", "exec", space.name(), NODEQUEST_DEVSIM_PATH, "--fleet",
                              fleetFile.string(), "--bind", "10.79.0.2", "--no-relay", "--onvif", "--log",
                              log});
    ASSERT_TRUE(devsim.started());
    // The fleet says so in its log once every camera answers.
    for (int wait = 0; wait < 50 && FileText(log).find("fleet of") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(100ms);
    }

    const CommandResult run =
        client.run("node " + ShellQuote(NODEQUEST_SOURCE_DIR "/tests/peers/onvif_probe.js") + " " +
                   ShellQuote(kModules.string()) + " nq0 admin pass");
    devsim.stop();
    const std::string simLog = FileText(log);
    std::filesystem::remove(fleetFile);
    std::filesystem::remove(log);
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json found =
        nlohmann::json::parse(run.output.substr(run.output.find('[')), nullptr, false);
    ASSERT_TRUE(found.is_array()) << run.output;
    std::map<std::string, nlohmann::json> byEndpoint;
    for (const nlohmann::json& camera : found) {
        byEndpoint[camera.at("endpoint")] = camera;
    }
    ASSERT_EQ(byEndpoint.size(), 2u) << found.dump(2) << "\nsimulator: " << simLog;
    for (const char* address : {"10.79.0.2", "10.79.0.4"}) {
        const nlohmann::json& camera =
            byEndpoint["urn:uuid:00000000-0000-4000-8000-00000000000" + std::string(1, address[8])];
        ASSERT_TRUE(camera.contains("information")) << camera.dump();
        EXPECT_EQ(camera.at("information").at("model"), "AC-" + std::string(address).substr(8));
        EXPECT_EQ(camera.at("information").at("serialNumber"), "SN" + std::string(address).substr(8));
    }
}

}  // namespace
}  // namespace nodequest::test
