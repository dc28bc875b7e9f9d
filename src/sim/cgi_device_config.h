#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace nodequest::sim {

struct ReceivedUpload;

// How a simulated device's web server asks for credentials.
enum class CgiAuthMode {
    Basic,   // Basic only; a wrong credential gets a Basic challenge
    Digest,  // Digest only (RFC 2617 MD5); Basic attempts get the Digest challenge
};

// How a simulated device misbehaves while it takes an upload.
enum class UploadFault {
    None,
    CloseMidUpload,     // drops the connection after half of the body
    ResetMidUpload,     // resets the connection after half of the body
    InvalidFile,        // answers "OK" together with "Invalid File"
    UploadCgiNoAnswer,  // upload.cgi takes the file and closes without answering
};

// What a device does after it accepted a firmware file: it restarts, silent for `time` (connections are
// closed unanswered), and comes back on the version the file brings: the one `versions` gives for the
// file's name, else the first version string in the file's bytes, else the version it had.
struct DeviceReboot {
    bool enabled = false;
    std::chrono::milliseconds time{0};
    std::map<std::string, std::string> versions;  // uploaded file name -> version
};

// One simulated device's CGI interface and the switches that make it misbehave.
struct CgiDeviceConfig {
    std::string address = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string username = "Admin";
    std::string password = "9317";
    std::string firmware = "V1.0.0";
    CgiAuthMode auth = CgiAuthMode::Digest;
    std::string realm = "Nodequest Device";
    std::string qop = "auth";  // "", "auth" or "auth,auth-int"
    bool opaque = true;
    bool loginRebootNeedsDigest = false;       // /auth/config.set answers 401 until a Digest line comes
    std::set<std::string> unavailablePaths;    // answered "503 Service Unavailable"
    std::map<std::string, std::string> pages;  // request target -> 200 body (command-file and API CGIs)
    bool rejectCredentials = false;            // every authenticated page answers 401
    bool silent = false;                       // accepts and never answers
    bool refuseConnections = false;            // nothing listens on the port
    std::chrono::milliseconds answerDelay{0};  // slow answers
    std::string platform = "S266";             // what getplatform.cgi reports
    std::string buildDate = "Mar 5 2015";      // Properties.Firmware.BuildDate
    std::string ptz = "P/T/Z";                 // Properties.PTZ.PTZ
    UploadFault uploadFault = UploadFault::None;
    DeviceReboot reboot;
    // Told of every upload once its body has ended (the simulator's log shows what arrived).
    std::function<void(const ReceivedUpload&)> uploadReport;
};

}  // namespace nodequest::sim
