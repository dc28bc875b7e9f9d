/*
 * Starts one device service per camera, in order, and writes each bound port back into the
 * caller's cameras. The first failure stops the services already started and names the camera in
 * error.
 */
#include "sim/onvif_device_services.h"

namespace nodequest::sim {

bool OnvifDeviceServices::start(std::vector<OnvifSimCamera>& cameras, std::string& error) {
    for (OnvifSimCamera& camera : cameras) {
        auto service = std::make_unique<OnvifDeviceService>(camera);
        if (!service->start()) {
            error = "the ONVIF device service of " + camera.endpoint + " cannot listen on " + camera.address +
                    ":" + std::to_string(camera.httpPort);
            stop();
            return false;
        }
        camera.httpPort = service->port();
        m_services.push_back(std::move(service));
    }
    return true;
}

void OnvifDeviceServices::stop() {
    for (const auto& service : m_services) {
        service->stop();
    }
    m_services.clear();
}

}  // namespace nodequest::sim
