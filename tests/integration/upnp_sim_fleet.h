#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/upnp_sim_camera.h"

namespace nodequest {

// Simulated UPnP cameras, each on its own loopback address, all listening on one SSDP port.
class UpnpSimFleet {
  public:
    // joinGroup: listen for the multicast search; otherwise searches are sent to each camera's address.
    explicit UpnpSimFleet(bool joinGroup) : m_joinGroup(joinGroup) {}

    sim::UpnpSimCamera& add(const std::string& address, sim::UpnpSimDevice device) {
        sim::UpnpSimEndpoint endpoint;
        endpoint.address = address;
        endpoint.joinGroup = m_joinGroup;
        endpoint.ssdpPort = m_joinGroup ? 1900 : m_ssdpPort;
        auto camera = std::make_unique<sim::UpnpSimCamera>(std::move(device), endpoint);
        EXPECT_TRUE(camera->start()) << address << ": " << camera->error();
        m_ssdpPort = camera->ssdpPort();
        m_addresses.push_back(address);
        m_cameras.push_back(std::move(camera));
        return *m_cameras.back();
    }

    int ssdpPort() const { return m_ssdpPort; }
    const std::vector<std::string>& addresses() const { return m_addresses; }

  private:
    bool m_joinGroup;
    int m_ssdpPort = 0;
    std::vector<std::string> m_addresses;
    std::vector<std::unique_ptr<sim::UpnpSimCamera>> m_cameras;
};

inline sim::UpnpSimDevice axisCamera(const std::string& description, const std::string& presentationUrl) {
    sim::UpnpSimDevice device;
    device.manufacturer = "AXIS";
    device.modelDescription = description;
    device.presentationUrl = presentationUrl;
    device.udn = "uuid:axis-" + description;
    return device;
}

inline sim::UpnpSimDevice vivotekCamera(const std::string& friendlyName, const std::string& presentationUrl) {
    sim::UpnpSimDevice device;
    device.manufacturer = "Vivotek Inc.";
    device.friendlyName = friendlyName;
    device.modelDescription = "Network Camera";
    device.presentationUrl = presentationUrl;
    device.udn = "uuid:vivotek-" + friendlyName;
    return device;
}

inline sim::UpnpSimDevice otherMakerCamera() {
    sim::UpnpSimDevice device;
    device.manufacturer = "Acme Surveillance";
    device.friendlyName = "Acme (Hall)";
    device.presentationUrl = "http://10.0.0.50/";
    device.udn = "uuid:acme-1";
    return device;
}

}  // namespace nodequest
