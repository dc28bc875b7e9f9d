// A clock request as a simulated camera reads it (SetSystemDateAndTime, SetNTP) and the same text as the
// acknowledgement a camera answers with.
#include "deviceops/onvif_replies.h"
#include "discovery/soap_xml.h"
#include "fuzz_input.h"
#include "sim/onvif_clock_request.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const SoapDocument document = ParseSoap(text);
    const pugi::xml_node operation = document.body().first_child();
    sim::RequestFault fault;
    // A request is read, or refused with a fault subcode and text.
    const bool clockRead = sim::ReadClockSetRequest(operation, fault).has_value();
    fuzz::Require(clockRead || (!fault.subcode.empty() && !fault.text.empty()));
    fault = {};
    const bool ntpRead = sim::ReadNtpRequest(operation, fault).has_value();
    fuzz::Require(ntpRead || (!fault.subcode.empty() && !fault.text.empty()));
    // An acknowledgement is done or has a reason, never both.
    const OnvifReply<bool> reply = ParseAcknowledgement(text, "SetSystemDateAndTimeResponse");
    fuzz::Require(reply.value.has_value() == reply.error.empty());
    return 0;
}
