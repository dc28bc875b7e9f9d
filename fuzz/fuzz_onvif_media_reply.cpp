// A reply body of an ONVIF device or media service, read as each answer on the way to a camera's picture.
#include "deviceops/onvif_media_replies.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    for (const auto parse : {ParseMediaAddressFromCapabilities, ParseMediaAddressFromServices,
                             ParseFirstProfileToken, ParseSnapshotUri}) {
        const OnvifReply<std::string> reply = parse(text);
        // A reply is an answer or a reason, never both and never neither; an answer is never empty.
        if (reply.value.has_value() == !reply.error.empty() || (reply.value && reply.value->empty())) {
            __builtin_trap();
        }
    }
    return 0;
}
