/*
 * Tests ParseUsers, which reads a GetUsersResponse into an ordered list of OnvifUser names and
 * levels. It skips entries without a usable name or outside the device namespace, caps the count
 * and the text lengths, and gives a reason when the reply is a fault or some other answer.
 */
#include <gtest/gtest.h>

#include "deviceops/onvif_replies.h"

namespace nodequest {
namespace {

std::string Envelope(const std::string& body) {
    return R"(<?xml version="1.0"?><env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope"
        xmlns:tds="http://www.onvif.org/ver10/device/wsdl" xmlns:tt="http://www.onvif.org/ver10/schema"
        xmlns:ter="http://www.onvif.org/ver10/error"><env:Body>)" +
           body + "</env:Body></env:Envelope>";
}

// Builds a User element in the device namespace, with Username and UserLevel in the schema
// namespace.
std::string User(const std::string& name, const std::string& level) {
    return "<tds:User><tt:Username>" + name + "</tt:Username><tt:UserLevel>" + level +
           "</tt:UserLevel></tds:User>";
}

TEST(OnvifUsersReply, ListsTheAccountsInOrderSkippingNamelessOnes) {
    // The user whose name is a single space is skipped, and so is the User element in the schema
    // namespace, leaving admin then viewer in document order.
    const OnvifReply<std::vector<OnvifUser>> reply =
        ParseUsers(Envelope("<tds:GetUsersResponse>" + User("admin", "Administrator") + User(" ", "User") +
                            "<tt:User><tt:Username>other namespace</tt:Username></tt:User>" +
                            User("viewer", "User") + "</tds:GetUsersResponse>"));
    ASSERT_TRUE(reply.value) << reply.error;
    ASSERT_EQ(reply.value->size(), 2u);
    EXPECT_EQ((*reply.value)[0].name, "admin");
    EXPECT_EQ((*reply.value)[0].level, "Administrator");
    EXPECT_EQ((*reply.value)[1].name, "viewer");
    EXPECT_EQ((*reply.value)[1].level, "User");
}

TEST(OnvifUsersReply, IsBoundedInCountAndLength) {
    std::string users;
    // kMostOnvifUsers + 5 users are written, the first with a 1000-character level.
    for (std::size_t at = 0; at < kMostOnvifUsers + 5; ++at) {
        users += User("user" + std::to_string(at), at == 0 ? std::string(1000, 'L') : "User");
    }
    const OnvifReply<std::vector<OnvifUser>> reply =
        ParseUsers(Envelope("<tds:GetUsersResponse>" + users + "</tds:GetUsersResponse>"));
    ASSERT_TRUE(reply.value) << reply.error;
    // The list stops at kMostOnvifUsers, keeping the earliest users so that the last one kept is
    // user(kMostOnvifUsers - 1), and the long level is cut to 256.
    ASSERT_EQ(reply.value->size(), kMostOnvifUsers);
    EXPECT_EQ(reply.value->front().level.size(), 256u);
    EXPECT_EQ(reply.value->back().name, "user" + std::to_string(kMostOnvifUsers - 1));
}

TEST(OnvifUsersReply, AFaultOrAnotherAnswerIsAReason) {
    struct Case {
        std::string body;
        bool fault;
        std::string error;
    };
    // A fault yields its Reason text with fault set, another response yields a named reason, and
    // HTML only needs some reason.
    const Case cases[] = {
        {Envelope(
             "<env:Fault><env:Code><env:Value>env:Sender</env:Value><env:Subcode><env:Value>ter:NotAuthorized"
             "</env:Value></env:Subcode></env:Code><env:Reason><env:Text xml:lang=\"en\">Sender not "
             "Authorized"
             "</env:Text></env:Reason></env:Fault>"),
         true, "Sender not Authorized"},
        {Envelope("<tds:GetDeviceInformationResponse/>"), false, "no GetUsersResponse in the reply"},
        {"<html>not SOAP</html>", false, ""},
    };
    for (const Case& c : cases) {
        const OnvifReply<std::vector<OnvifUser>> reply = ParseUsers(c.body);
        EXPECT_FALSE(reply.value) << c.body;
        EXPECT_EQ(reply.fault, c.fault) << c.body;
        EXPECT_FALSE(reply.error.empty()) << c.body;
        // An empty expected reason means any non-empty reason passes, as checked just above.
        if (!c.error.empty()) {
            EXPECT_EQ(reply.error, c.error);
        }
    }
}

}  // namespace
}  // namespace nodequest
