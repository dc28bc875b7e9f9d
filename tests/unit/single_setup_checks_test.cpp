#include "netconfig/single_setup_checks.h"

#include <gtest/gtest.h>

#include "netconfig/text_filters.h"

namespace nodequest {
namespace {

TEST(SingleSetupChecks, LeavingAnAddressEdit) {
    struct Case {
        AddressEdit edit;
        SetupAddresses addresses;
        SetupCheck expected;
    };
    const Case cases[] = {
        {AddressEdit::kIp, {"192.168.1.10", "192.168.1.1", "255.255.255.0", "8.8.8.8"}, SetupCheck::kOk},
        {AddressEdit::kGateway, {"192.168.1.10", "10.1.1", "255.255.255.0", ""}, SetupCheck::kInvalidAddress},
        {AddressEdit::kIp, {"192.168.001.10", "", "", ""}, SetupCheck::kInvalidAddress},
        {AddressEdit::kGateway,
         {"192.168.1.10", "10.0.0.1", "255.255.255.0", ""},
         SetupCheck::kUnreasonableGateway},
        {AddressEdit::kGateway, {"192.168.1.10", "192.168.1.254", "255.255.255.0", ""}, SetupCheck::kOk},
        {AddressEdit::kNetmask, {"192.168.1.10", "", "255.255.255.255", ""}, SetupCheck::kInvalidAddress},
        {AddressEdit::kDns, {"", "", "", "1.2.3.4.5"}, SetupCheck::kInvalidAddress},
        {AddressEdit::kIp, {"", "", "", ""}, SetupCheck::kInvalidAddress},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckAddressOnExit(c.edit, c.addresses), c.expected)
            << c.addresses.text(c.edit) << " with gateway " << c.addresses.gateway;
    }
}

TEST(SingleSetupChecks, ApplyChecksTheNetmaskThenTheType) {
    struct Case {
        const char* netmask;
        const char* ip;
        const char* gateway;
        NetworkType type;
        SetupCheck expected;
    };
    const Case cases[] = {
        {"255.255.255.0", "192.168.1.10", "10.0.0.1", NetworkType::kStatic, SetupCheck::kOk},
        {"255.255.0.255", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kInvalidNetmask},
        {"0.255.255.0", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kInvalidNetmask},
        {"255.255.255", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kInvalidNetmask},
        {"255.255.256.0", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kInvalidNetmask},
        {"255.255.255.255", "192.168.1.10", "192.168.1.10", NetworkType::kDhcp, SetupCheck::kOk},
        {"255.255.255.192", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kOk},
        {"255.255.255.192", "192.168.1.10", "192.168.1.70", NetworkType::kStatic,
         SetupCheck::kInvalidNetmask},
        {"255.255.255.160", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kInvalidNetmask},
        {"255.255.255.64", "192.168.1.10", "192.168.1.1", NetworkType::kStatic, SetupCheck::kInvalidNetmask},
        {"255.255.254.0", "192.168.1.10", "192.168.0.1", NetworkType::kStatic, SetupCheck::kOk},
        {"255.255.255.0", "192.168.1.10", "192.168.1.1", NetworkType::kNone, SetupCheck::kNoNetworkType},
    };
    for (const Case& c : cases) {
        Log log;
        EXPECT_EQ(CheckApplyAddresses({c.ip, c.gateway, c.netmask, "8.8.8.8"}, c.type, log), c.expected)
            << c.netmask << " " << c.ip << " " << c.gateway;
    }
    Log log;
    CheckApplyAddresses({"192.168.1.10", "192.168.1.1", "255.255.255.0", ""}, NetworkType::kStatic, log);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"subnet - [255.255.255.0]", "ip - [192.168.1.10]",
                                                       "gate - [192.168.1.1]", "i[1]", "i[2]", "i[3]"}));
}

TEST(SingleSetupChecks, ConflictOnlyWithAnotherListedDevice) {
    std::vector<tComUnitInfo> devices(2, EmptyRecord());
    setField(devices[0].ip, "10.0.0.5");
    setField(devices[1].ip, "10.0.0.6");
    EXPECT_EQ(CheckAddressConflict("10.0.0.5", "10.0.0.5", devices), SetupCheck::kOk);
    EXPECT_EQ(CheckAddressConflict("10.0.0.6", "10.0.0.5", devices), SetupCheck::kAddressConflict);
    EXPECT_EQ(CheckAddressConflict("10.0.0.7", "10.0.0.5", devices), SetupCheck::kOk);
}

TEST(TextFilters, RemoveWhatAnEditMayNotHoldAndMoveTheCaret) {
    struct Case {
        FilteredText (*filter)(std::string_view, int);
        const char* text;
        int caret;
        const char* expected;
        int expectedCaret;
    };
    const Case cases[] = {
        {FilterAddressText, "192.l68", 5, "192.68", 4}, {FilterAddressText, "10.0.0.1", 8, "10.0.0.1", 8},
        {FilterAddressText, "a1b2c", 5, "12", 2},       {FilterAddressText, "x", 0, "", 0},
        {FilterDigitsText, "1.2", 3, "12", 2},          {FilterIdentityText, "Cam,Door", 4, "CamDoor", 3},
        {FilterIdentityText, ",,,", 1, "", 0},
    };
    for (const Case& c : cases) {
        const FilteredText filtered = c.filter(c.text, c.caret);
        EXPECT_EQ(filtered.text, c.expected) << c.text;
        EXPECT_EQ(filtered.caret, c.expectedCaret) << c.text;
    }
}

}  // namespace
}  // namespace nodequest
