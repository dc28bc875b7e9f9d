// A whole HTTP reply read until the peer closed: the body a description or relay page fetch keeps.
#include "fuzz_input.h"
#include "platform/http_reply.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::AsText(data, size);
    const auto decoded = DecodeHttpReply(reply);
    fuzz::Require(!decoded ||
                  (decoded->body.size() <= reply.size() && decoded->header.size() <= reply.size() &&
                   decoded->status >= 0 && decoded->status <= 999));
    return 0;
}
