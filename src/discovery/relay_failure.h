#pragma once

#include "platform/socket_handle.h"

namespace nodequest {

// Why a relay search brought no devices: the relay text was a name where an address is needed, or
// it could not be resolved, the connection failed (its kind), nothing came back in time, or the page
// that came back is not a relay's device table. `port` is the port that was tried.
struct RelayFailure {
    enum Kind { kNone, kName, kUnresolved, kConnect, kNoAnswer, kNotRelayPage };
    Kind kind = kNone;
    ConnectFailure connect = ConnectFailure::kNone;
    int port = 0;
};

}  // namespace nodequest
