#pragma once

#include <memory>
#include <vector>

#include "platform/log.h"
#include "sim/cgi_server.h"
#include "sim/fleet.h"

namespace nodequest::sim {

// The CGI interface each device of the fleet serves: on its own address and HTTP port, with its
// credentials and the firmware version its note announces.
CgiDeviceConfig WebServerConfigOf(const SimDevice& device);

// Starts every device's web server, each restarting after a firmware upgrade as `reboot` says; the servers
// that could not bind are reported in the log and left out.
std::vector<std::unique_ptr<CgiServer>> StartDeviceWebServers(const Fleet& fleet, Log& log,
                                                              const DeviceReboot& reboot = {});

}  // namespace nodequest::sim
