/*
 * Table-driven tests of four parsers for media replies, each returning an OnvifReply<std::string>
 * with a value, an error and a fault flag. A case gives a reply body and either the expected value
 * or the start of the expected reason, plus whether it is a SOAP fault. Envelope declares unusual
 * prefixes, so a passing case shows the parsers match by namespace. A second test checks that a
 * profile list over 150 KiB is still read.
 */
#include "deviceops/onvif_media_replies.h"

#include <gtest/gtest.h>

#include <functional>

namespace nodequest {
namespace {

// Prefixes as odd as devices choose them: the parsers go by namespace only.
std::string Envelope(const std::string& body) {
    // The envelope declares the SOAP 1.2, device, media and schema namespaces, and the body is
    // pasted inside Body unchanged.
    return R"(<?xml version="1.0"?><e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"
        xmlns:d="http://www.onvif.org/ver10/device/wsdl" xmlns:m="http://www.onvif.org/ver10/media/wsdl"
        xmlns:s="http://www.onvif.org/ver10/schema"><e:Body>)" +
           body + "</e:Body></e:Envelope>";
}

// A SOAP fault whose Reason text the cases expect as the error, with the fault flag set.
const std::string kFault = Envelope(
    "<e:Fault><e:Code><e:Value>e:Receiver</e:Value><e:Subcode><e:Value>ter:ActionNotSupported</e:Value>"
    "</e:Subcode></e:Code><e:Reason><e:Text>Optional Action Not Implemented</e:Text></e:Reason></e:Fault>");

using Parser = std::function<OnvifReply<std::string>(std::string_view)>;

struct ReplyCase {
    const char* name;
    Parser parse;
    std::string body;
    const char* value;  // nullptr: no value
    const char* error;  // the start of the reason when there is no value
    // Only the faulted case sets this. Every other failure must come back with fault false.
    bool fault = false;
};

TEST(OnvifMediaReplies, ReadAddressesAndTokensOrTellWhyNot) {
    // The address is 16 plus 3000 characters, 3016 in all, which is past the 2048 limit named in
    // the expected reason.
    const std::string longAddress = "http://10.0.0.1/" + std::string(3000, 'a');
    // The surrounding spaces in the capabilities XAddr are trimmed. A Media element in the device
    // namespace does not count. From the services list, the ver10 media service is picked over
    // device and ver20 media. An escaped token or URI comes back unescaped, and the first profile
    // wins. A 65-character token passes the 64 limit.
    const ReplyCase cases[] = {
        {"capabilities", ParseMediaAddressFromCapabilities,
         Envelope(
             "<d:GetCapabilitiesResponse><d:Capabilities><s:Device><s:XAddr>http://10.0.0.9/dev</s:XAddr>"
             "</s:Device><s:Media><s:XAddr> http://10.0.0.9/onvif/Media </s:XAddr></s:Media>"
             "</d:Capabilities></d:GetCapabilitiesResponse>"),
         "http://10.0.0.9/onvif/Media", ""},
        {"capabilities without media", ParseMediaAddressFromCapabilities,
         Envelope(
             "<d:GetCapabilitiesResponse><d:Capabilities><s:Device><s:XAddr>http://10.0.0.9/dev</s:XAddr>"
             "</s:Device></d:Capabilities></d:GetCapabilitiesResponse>"),
         nullptr, "no media XAddr"},
        {"capabilities faulted", ParseMediaAddressFromCapabilities, kFault, nullptr,
         "Optional Action Not Implemented", true},
        {"media in the wrong namespace", ParseMediaAddressFromCapabilities,
         Envelope("<d:GetCapabilitiesResponse><d:Capabilities><d:Media><d:XAddr>http://10.0.0.9/m</d:XAddr>"
                  "</d:Media></d:Capabilities></d:GetCapabilitiesResponse>"),
         nullptr, "no media XAddr"},
        {"overlong address", ParseMediaAddressFromCapabilities,
         Envelope("<d:GetCapabilitiesResponse><d:Capabilities><s:Media><s:XAddr>" + longAddress +
                  "</s:XAddr></s:Media></d:Capabilities></d:GetCapabilitiesResponse>"),
         nullptr, "media XAddr longer than 2048"},
        {"services", ParseMediaAddressFromServices,
         Envelope(
             "<d:GetServicesResponse><d:Service><d:Namespace>http://www.onvif.org/ver10/device/wsdl"
             "</d:Namespace><d:XAddr>http://10.0.0.9/dev</d:XAddr></d:Service><d:Service><d:Namespace>"
             "http://www.onvif.org/ver20/media/wsdl</d:Namespace><d:XAddr>http://10.0.0.9/media2</d:XAddr>"
             "</d:Service><d:Service><d:Namespace>http://www.onvif.org/ver10/media/wsdl</d:Namespace>"
             "<d:XAddr>http://10.0.0.9:8000/media</d:XAddr></d:Service></d:GetServicesResponse>"),
         "http://10.0.0.9:8000/media", ""},
        {"services without media", ParseMediaAddressFromServices,
         Envelope(
             "<d:GetServicesResponse><d:Service><d:Namespace>http://www.onvif.org/ver20/media/wsdl"
             "</d:Namespace><d:XAddr>http://10.0.0.9/media2</d:XAddr></d:Service></d:GetServicesResponse>"),
         nullptr, "no media service"},
        {"media service without address", ParseMediaAddressFromServices,
         Envelope("<d:GetServicesResponse><d:Service><d:Namespace>http://www.onvif.org/ver10/media/wsdl"
                  "</d:Namespace></d:Service></d:GetServicesResponse>"),
         nullptr, "no media XAddr"},
        {"profiles", ParseFirstProfileToken,
         Envelope(
             "<m:GetProfilesResponse><m:Profiles token=\"Main&amp;1\" fixed=\"true\"><s:Name>Main</s:Name>"
             "</m:Profiles><m:Profiles token=\"Sub\"/></m:GetProfilesResponse>"),
         "Main&1", ""},
        {"no profile", ParseFirstProfileToken, Envelope("<m:GetProfilesResponse/>"), nullptr,
         "no media profile"},
        {"profile without token", ParseFirstProfileToken,
         Envelope("<m:GetProfilesResponse><m:Profiles fixed=\"true\"/></m:GetProfilesResponse>"), nullptr,
         "a media profile without a token"},
        {"overlong token", ParseFirstProfileToken,
         Envelope("<m:GetProfilesResponse><m:Profiles token=\"" + std::string(65, 't') +
                  "\"/></m:GetProfilesResponse>"),
         nullptr, "a media profile token longer than 64"},
        {"snapshot uri", ParseSnapshotUri,
         Envelope("<m:GetSnapshotUriResponse><m:MediaUri><s:Uri>http://10.0.0.9/snap.jpg?a=1&amp;b=2</s:Uri>"
                  "<s:Timeout>PT0S</s:Timeout></m:MediaUri></m:GetSnapshotUriResponse>"),
         "http://10.0.0.9/snap.jpg?a=1&b=2", ""},
        {"empty snapshot uri", ParseSnapshotUri,
         Envelope("<m:GetSnapshotUriResponse><m:MediaUri><s:Uri/></m:MediaUri></m:GetSnapshotUriResponse>"),
         nullptr, "no snapshot Uri"},
        {"another answer", ParseSnapshotUri, Envelope("<m:GetProfilesResponse/>"), nullptr,
         "no GetSnapshotUriResponse"},
        {"not xml", ParseSnapshotUri, "<html><body>404</body></html", nullptr, ""},
        {"no envelope", ParseFirstProfileToken, "<a><b/></a>", nullptr, "not a SOAP 1.2 envelope"},
        {"too deep", ParseFirstProfileToken,
         Envelope("<m:GetProfilesResponse>" + std::string(2000, '<') + "</m:GetProfilesResponse>"), nullptr,
         ""},
    };
    // A case with a value only checks the value. The others check that there is no value, a
    // non-empty reason, its start, and the fault flag.
    for (const ReplyCase& item : cases) {
        const OnvifReply<std::string> reply = item.parse(item.body);
        if (item.value != nullptr) {
            // value_or puts the parser's reason into the failure message when no value came back.
            EXPECT_EQ(reply.value.value_or("(none: " + reply.error + ")"), item.value) << item.name;
            continue;
        }
        EXPECT_FALSE(reply.value) << item.name;
        // This check is needed because an empty expected prefix, as in the "not xml" and "too
        // deep" cases, matches any reason at all.
        EXPECT_FALSE(reply.error.empty()) << item.name;
        // rfind with position 0 only finds the prefix at the start, so a result of 0 means the
        // reason begins with the expected text.
        EXPECT_EQ(reply.error.rfind(item.error, 0), 0u) << item.name << ": " << reply.error;
        EXPECT_EQ(reply.fault, item.fault) << item.name;
    }
}

TEST(OnvifMediaReplies, ARecordersLargeProfileListIsStillRead) {
    std::string profiles;
    // Profiles are appended, each with a 200-character encoder name, until the text reaches 150 *
    // 1024 bytes. This shapes the reply like a multi-channel recorder's.
    for (int channel = 1; profiles.size() < 150 * 1024; ++channel) {
        profiles += "<m:Profiles token=\"ch" + std::to_string(channel) + "\"><s:Name>Channel " +
                    std::to_string(channel) + "</s:Name><s:VideoEncoderConfiguration token=\"enc\"><s:Name>" +
                    std::string(200, 'x') + "</s:Name></s:VideoEncoderConfiguration></m:Profiles>";
    }
    const OnvifReply<std::string> reply =
        ParseFirstProfileToken(Envelope("<m:GetProfilesResponse>" + profiles + "</m:GetProfilesResponse>"));
    // Only the first token is wanted. On failure, the reason is shown in place of the value.
    EXPECT_EQ(reply.value.value_or(reply.error), "ch1");
}

}  // namespace
}  // namespace nodequest
