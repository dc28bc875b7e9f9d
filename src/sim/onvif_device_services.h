#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/onvif_device_service.h"
#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// The device services of a fleet's ONVIF cameras, started before their discovery answers so that each
// camera's httpPort holds the port its service really has (0 in a fleet file means any free port).
class OnvifDeviceServices {
  public:
    bool start(std::vector<OnvifSimCamera>& cameras, std::string& error);
    void stop();
    const std::vector<std::unique_ptr<OnvifDeviceService>>& services() const { return m_services; }

  private:
    std::vector<std::unique_ptr<OnvifDeviceService>> m_services;
};

}  // namespace nodequest::sim
