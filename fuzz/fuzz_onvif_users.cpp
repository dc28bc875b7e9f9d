// A GetUsers reply as the password change reads it, and the same text as a SetUser request that a
// simulated camera reads.
#include "deviceops/onvif_replies.h"
#include "discovery/soap_xml.h"
#include "fuzz_input.h"
#include "sim/onvif_user_request.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    // A reply is a bounded list of named accounts or a reason, never both.
    const OnvifReply<std::vector<OnvifUser>> users = ParseUsers(text);
    fuzz::Require(users.value.has_value() == users.error.empty());
    if (users.value) {
        fuzz::Require(users.value->size() <= kMostOnvifUsers);
        for (const OnvifUser& user : *users.value) {
            fuzz::Require(!user.name.empty());
        }
    }
    const SoapDocument document = ParseSoap(text);
    sim::RequestFault fault;
    const auto changes = sim::ReadSetUserRequest(document.body().first_child(), fault);
    fuzz::Require(changes.has_value() || (!fault.subcode.empty() && !fault.text.empty()));
    if (changes) {
        for (const sim::UserChange& change : *changes) {
            fuzz::Require(!change.name.empty() && !change.password.empty() &&
                          change.password.size() <= sim::kLongestSimPassword &&
                          sim::IsOnvifUserLevel(change.level));
        }
    }
    return 0;
}
