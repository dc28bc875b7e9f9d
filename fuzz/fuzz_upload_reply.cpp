// A device's reply to the upload engine's probes, announcements and uploads. The classifiers read the
// input after its first line in the mode the first line names; then an in-process device answers every
// request of a whole upgrade (platform and date probes, both announcements, both upload variants) with it, so
// a hostile Digest challenge is also carried from the announcement into the uploads that reuse it.
#include <initializer_list>

#include "deviceops/upload_engine.h"
#include "deviceops/upload_reply_codes.h"
#include "fuzz_input.h"
#include "replying_transport.h"

using namespace nodequest;

namespace {

constexpr const char* kPassword = "secret";
constexpr std::string_view kFileBytes = "firmware image bytes";

bool isOneOf(int code, std::initializer_list<int> codes) {
    for (const int allowed : codes) {
        if (code == allowed) {
            return true;
        }
    }
    return false;
}

void classify(std::string_view mode, std::string_view reply, Log& log) {
    const int platform = PlatformCode(reply);
    fuzz::Require(isOneOf(platform, {0, 1, 2, 4}));
    fuzz::Require(isOneOf(FirmwareDateCode(reply, log), {0, 1, 16, 17}));
    for (const bool peerClosed : {false, true}) {
        const ExchangeOutcome outcome = UploadModeOutcome(mode, reply, peerClosed, log);
        fuzz::Require(mode != kModeCheckPlatform || outcome.code == platform);
        fuzz::Require(!outcome.invalidFile || reply.find("OK") != std::string_view::npos);
    }
}

void upgrade(std::string_view reply, Log& log) {
    const std::string ip = "10.0.0.5";
    const std::string port = "80";
    THttpConnect record;
    record.form.transport = fuzz::ReplyingWith(reply);
    record.log = &log;
    fuzz::Require(isOneOf(Probe(record, ip, port, "admin", kPassword, 0, 0), {0, 1, 16, 17}));
    Probe(record, ip, port, "admin", kPassword, 1, 1);
    Upload(record, ip, port, kFileBytes, "camera_config_file.bin", 1);
    Probe(record, ip, port, "admin", kPassword, 1, 0);
    Upload(record, ip, port, kFileBytes, "camera firmware.pkg", 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [mode, reply] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    Log log;
    classify(mode, reply, log);
    upgrade(reply, log);
    // The engine logs what the device sent; the password must not reach the log any other way.
    fuzz::Require(!log.contains(kPassword) || reply.find(kPassword) != std::string_view::npos);
    return 0;
}
