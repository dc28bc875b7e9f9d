// A whole HTTP reply read until the peer closed: the body a description or relay page fetch keeps.
#include "discovery/http_reply_body.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::AsText(data, size);
    const auto body = BodyOfHttpReply(reply);
    fuzz::Require(!body || body->size() <= reply.size());
    return 0;
}
