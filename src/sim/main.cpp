// nodequest-devsim: a simulated fleet answering discovery searches, serving as a relay and, on request,
// serving each device's web interface.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/stop_request.h"
#include "sim/discovery_responder.h"
#include "sim/fleet_web_servers.h"
#include "sim/onvif_device_services.h"
#include "sim/onvif_discovery_responder.h"
#include "sim/onvif_fleet.h"
#include "sim/relay_page_server.h"
#include "sim/relay_tcp_server.h"
#include "sim/upnp_sim_camera.h"

int main(int argc, char** argv) {
    using namespace nodequest;
    std::string fleetFile;
    sim::ResponderOptions options;
    int relayPort = kDevicePort;
    int pagePort = 8080;
    bool noRelay = false;
    bool web = false;
    bool upnp = false;
    bool onvif = false;
    int onvifCount = 0;
    std::string onvifFirst = "127.0.201.1";
    std::string logFile = "/dev/stdout";
    CLI::App app{"Simulated Nodequest device fleet", "nodequest-devsim"};
    app.add_option("--fleet", fleetFile, "Fleet file (JSON)")->required();
    app.add_option("--bind", options.bindAddress, "Address the servers listen on");
    app.add_option("--udp-port", options.devicePort, "Discovery port");
    app.add_option("--answer-port", options.toolPort, "Port the answers go to");
    app.add_option("--relay-port", relayPort, "TCP relay port");
    app.add_option("--page-port", pagePort, "HTTP relay page port");
    app.add_flag("--no-relay", noRelay, "Answer discovery searches only");
    app.add_flag("--http", web, "Serve each device's web interface on its address and port");
    app.add_flag("--upnp", upnp, "Start the fleet file's UPnP cameras (SSDP on the multicast group)");
    double rebootSeconds = -1;
    app.add_option(
           "--reboot-seconds", rebootSeconds,
           "With --http: after a firmware upload a device is silent this long, then runs the new version")
        ->check(CLI::Range(0.0, 86400.0));
    std::vector<std::string> firmwareVersions;
    app.add_option("--firmware-version", firmwareVersions,
                   "NAME=VERSION: the version a firmware file of that name brings (else the first V1.2.3 in "
                   "the file, else none)")
        ->check([](const std::string& text) {
            return text.find('=') == std::string::npos ? std::string("expected NAME=VERSION") : std::string();
        });
    app.add_flag("--onvif", onvif,
                 "Start the fleet file's ONVIF cameras (WS-Discovery on the multicast group)");
    app.add_option("--onvif-cameras", onvifCount, "Add this many generated ONVIF cameras of several makers")
        ->check(CLI::Range(0, 4096));
    app.add_option("--onvif-first", onvifFirst,
                   "The first generated ONVIF camera's address (the others follow)");
    app.add_option("--log", logFile, "Where to write what the fleet received");
    CLI11_PARSE(app, argc, argv);

    Log log;
    sim::Fleet fleet;
    std::string error;
    if (!log.mirrorTo(logFile) || !sim::LoadFleetFile(fleetFile, fleet, error)) {
        std::cerr << (error.empty() ? "cannot open log " + logFile : error) << '\n';
        return 1;
    }
    sim::DiscoveryResponder responder(fleet, options, log);
    sim::RelayTcpServer relay(fleet, log);
    sim::RelayPageServer page(fleet, log);
    if (!responder.start() || (!noRelay && (!relay.start(options.bindAddress, relayPort) ||
                                            !page.start(options.bindAddress, pagePort)))) {
        std::cerr << log.text();
        return 1;
    }
    std::vector<std::unique_ptr<sim::CgiServer>> webServers;
    if (web) {
        sim::DeviceReboot reboot;
        reboot.enabled = rebootSeconds >= 0;
        reboot.time = std::chrono::milliseconds(static_cast<long long>(rebootSeconds * 1000));
        for (const auto& entry : firmwareVersions) {
            reboot.versions[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
        }
        webServers = sim::StartDeviceWebServers(fleet, log, reboot);
    }
    std::vector<std::unique_ptr<sim::UpnpSimCamera>> cameras;
    for (const auto& camera : upnp ? fleet.cameras : std::vector<sim::FleetCamera>{}) {
        sim::UpnpSimEndpoint endpoint;
        endpoint.address = camera.address;
        endpoint.httpPort = camera.httpPort;
        cameras.push_back(std::make_unique<sim::UpnpSimCamera>(camera.device, endpoint));
        if (!cameras.back()->start()) {
            log.printf("camera %s: %s\n", camera.address.c_str(), cameras.back()->error().c_str());
        }
    }
    if (!onvif) {
        fleet.onvifCameras.clear();
    }
    const std::vector<sim::OnvifSimCamera> generated = sim::GenerateOnvifCameras(onvifCount, onvifFirst);
    fleet.onvifCameras.insert(fleet.onvifCameras.end(), generated.begin(), generated.end());
    // The device services first: their ports go into the XAddrs the discovery answers carry.
    sim::OnvifDeviceServices onvifServices;
    std::string servicesError;
    if (!onvifServices.start(fleet.onvifCameras, servicesError)) {
        log.printf("ONVIF cameras: %s\n", servicesError.c_str());
    }
    sim::OnvifDiscoveryResponder onvifResponder(fleet.onvifCameras, {}, log);
    if (!fleet.onvifCameras.empty() && !onvifResponder.start()) {
        log.printf("ONVIF cameras: %s\n", onvifResponder.error().c_str());
    }
    log.printf("fleet of %zu devices on %s\n", fleet.devices.size(), options.bindAddress.c_str());
    WaitForStopRequest();
    return 0;
}
