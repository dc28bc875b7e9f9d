// A reply body of an ONVIF device service, read both as its clock and as its device information, and the
// same text as a WS-Security Created time.
#include "deviceops/onvif_replies.h"
#include "discovery/ws_username_token.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const OnvifReply<CameraClock> clock = ParseSystemDateAndTime(text);
    const OnvifReply<DeviceInformation> information = ParseDeviceInformation(text);
    // A reply is an answer or a reason, never both and never neither.
    if (clock.value.has_value() == !clock.error.empty() ||
        information.value.has_value() == !information.error.empty()) {
        __builtin_trap();
    }
    ParseIso8601(text);
    return 0;
}
