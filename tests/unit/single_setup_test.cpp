/*
 * Tests SingleSetup, which turns a found device record into an editable form, checks the edited
 * form, asks the operator to sign in, sends one encoded control packet and judges the device's
 * replies. Each test builds a Fixture of fakes. The transport records what is sent and whether
 * replies were awaited, and hands back queued replies. The operator fake records each sign-in
 * request and gives its preset answer, and the device table receives parsed replies. apply() takes
 * the form, the table, the transport, the operator, a message lookup and the log, and returns a
 * kind with an operator message.
 */
#include "netconfig/single_setup.h"

#include <gtest/gtest.h>

#include "common/language_data.h"
#include "common/md5.h"
#include "unit/setup_fakes.h"

namespace nodequest {
namespace {

tComUnitInfo foundDevice(const std::string& idpwFlag, const std::string& note) {
    tComUnitInfo record = EmptyRecord();
    setField(record.family, "Orvantech");
    setField(record.model, "CAM");
    setField(record.proj, "IPCAM");
    setField(record.name, "Door");
    setField(record.ip, "192.168.1.20");
    setField(record.trigger_port, "80");
    setField(record.netmask, "255.255.255.0");
    setField(record.gateway, "192.168.1.1");
    setField(record.dns, "8.8.8.8");
    setField(record.mac, "00:11:22:33:44:55");
    setField(record.dev, "d1");
    setField(record.note, note);
    setField(record.idpw, idpwFlag);
    return record;
}

// Reverses the payload encoding into a buffer of the packet size and reads the result up to its
// first NUL.
std::string sentText(const std::string& payload) {
    std::vector<char> plain(kPacketBufferSize);
    DecodeDiscoveryPayload(payload, plain.data(), plain.size());
    return plain.data();
}

struct Fixture {
    DeviceTable devices;
    FakeTransport transport;
    FakeOperator prompts;
    Log log;
};

TEST(SingleSetup, OpensWithTheDevicesValuesAndType) {
    SingleSetup setup(foundDevice("1", "static;V1;none"), false);
    const SetupForm form = setup.initialForm();
    EXPECT_EQ(form.type, NetworkType::kStatic);
    EXPECT_EQ(form.addresses.ip, "192.168.1.20");
    EXPECT_EQ(form.mac, "00:11:22:33:44:55");
    EXPECT_EQ(form.dev, "d1");
    // A note without semicolon fields gives no network type.
    EXPECT_EQ(SingleSetup(foundDevice("1", "eznet"), false).initialForm().type, NetworkType::kNone);
}

TEST(SingleSetup, OutcomesByReply) {
    struct Case {
        const char* what;
        const char* note;
        std::vector<std::string> replyTexts;
        std::string message;
        ApplyResult::Kind kind = ApplyResult::kFinished;
    };
    const std::string device = ",192.168.1.20,00:11:22:33:44:55";
    // Replies are judged in order and the last one naming the device sets the outcome, so
    // ErrorIDPW then ErrorCmd ends as a command error. With the nonce "abc", a refused sign-in
    // gets the generic send-failure text instead of the username notice.
    const Case cases[] = {
        {"no answer",
         "static;V1;none",
         {},
         "Control package sent.\nPlease try to re-search the device after one minute."},
        {"credentials refused",
         "static;V1;none",
         {"Orvantech,01,ErrorIDPW" + device},
         "Username or password Error.\nPlease check username & password.",
         ApplyResult::kCredentialsRefused},
        {"credentials refused with a nonce",
         "static;V1;abc",
         {"ErrorIDPW" + device},
         "Send control packet failed.\nProbably because of a timeout, username/password error or device has "
         "been set.",
         ApplyResult::kCredentialsRefused},
        {"command refused",
         "static;V1;none",
         {"ErrorCmd" + device},
         "Control package Error.\nPlease check setting."},
        {"refusal about another device",
         "static;V1;none",
         {"ErrorIDPW,192.168.1.21,00:11:22:33:44:55"},
         "Control package sent.\nPlease try to re-search the device after one minute."},
        {"later answers overwrite",
         "static;V1;none",
         {"ErrorIDPW" + device, "ErrorCmd" + device},
         "Control package Error.\nPlease check setting."},
        {"a later refusal of the credentials",
         "static;V1;none",
         {"ErrorCmd" + device, "ErrorIDPW" + device},
         "Username or password Error.\nPlease check username & password.",
         ApplyResult::kCredentialsRefused},
    };
    // Each case keeps the kind kFinished unless it names another, so a command refusal still
    // finishes, only with a different message.
    for (const Case& c : cases) {
        Fixture f;
        for (const auto& text : c.replyTexts) {
            f.transport.replies.push_back(encode(text));
        }
        SingleSetup setup(foundDevice("1", c.note), false);
        const ApplyResult result =
            setup.apply(setup.initialForm(), f.devices, f.transport, f.prompts, english, f.log);
        EXPECT_EQ(result.kind, c.kind) << c.what;
        EXPECT_EQ(result.message, (OperatorMessage{c.message, "Notice"})) << c.what;
        // With the idpw flag "1" the transport is asked exactly once to wait for replies.
        EXPECT_EQ(f.transport.awaited, std::vector<bool>{true}) << c.what;
    }
}

TEST(SingleSetup, PacketCarriesTheFormAndTheDigestOfTheCredentials) {
    Fixture f;
    SingleSetup setup(foundDevice("1", "dhcp;V1;n0nce"), false);
    SetupForm form = setup.initialForm();
    form.type = NetworkType::kStatic;
    form.addresses.ip = "192.168.1.77";
    // The packet is built from the edited form, not from the found record.
    setup.apply(form, f.devices, f.transport, f.prompts, english, f.log);
    ASSERT_EQ(f.transport.sent.size(), 1u);
    // Fields follow the record's order with the chosen type in place of the note. The packet ends
    // with the MD5 hex of id, password and nonce joined by colons; here the operator fake answers
    // root and secret, and the note's nonce is n0nce.
    EXPECT_EQ(
        sentText(f.transport.sent[0]),
        "Orvantech,03,CAM,IPCAM,Door,192.168.1.77,80,255.255.255.0,192.168.1.1,8.8.8.8,00:11:22:33:44:55,d1,"
        "static," +
            Md5Hex("root:secret:n0nce"));
    // On a first apply the sign-in prompt is prefilled with the default ID and password.
    ASSERT_EQ(f.prompts.requests.size(), 1u);
    EXPECT_EQ(f.prompts.requests[0].id, "Admin");
    EXPECT_EQ(f.prompts.requests[0].password, "9317");
    EXPECT_EQ(f.prompts.requests[0].topLabel, "Please Insert the ID/PW:");
    EXPECT_TRUE(f.log.contains("m_IDPW_flag - [1]"));
    EXPECT_TRUE(f.log.contains("One NetCard"));
}

TEST(SingleSetup, AConflictIsToldBeforeTheOperatorIsAskedToSignIn) {
    Fixture f;
    tComUnitInfo other = foundDevice("0", "dhcp;V1;none");
    setField(other.ip, "192.168.1.30");
    f.devices.devices.push_back(other);
    SingleSetup setup(foundDevice("1", "dhcp;V1;none"), true);
    SetupForm form = setup.initialForm();
    form.addresses.ip = "192.168.1.30";
    // The new IP is checked against the other devices in the table before any prompt or send.
    const ApplyResult conflict = setup.apply(form, f.devices, f.transport, f.prompts, english, f.log);
    EXPECT_EQ(conflict.kind, ApplyResult::kRefused);
    EXPECT_EQ(conflict.message, (OperatorMessage{"IP address conflict", "Notice"}));
    EXPECT_TRUE(f.prompts.requests.empty()) << "no password is asked for a setup that cannot go";
    EXPECT_TRUE(f.transport.sent.empty());

    form.addresses.ip = "192.168.1.20";  // its own address is no conflict
    EXPECT_EQ(setup.apply(form, f.devices, f.transport, f.prompts, english, f.log).kind,
              ApplyResult::kFinished);
    // Only the second apply reached the prompt, so the count is one.
    EXPECT_EQ(f.prompts.requests.size(), 1u);
}

TEST(SingleSetup, RememberedCredentialsArePrefilledOnTheNextApply) {
    Fixture f;
    // With the second constructor argument true, the credentials entered on an apply the device
    // refused are kept for the next prompt.
    f.transport.replies.push_back(encode("ErrorIDPW,192.168.1.20,00:11:22:33:44:55"));
    SingleSetup setup(foundDevice("1", "dhcp;V1;none"), true);
    const SetupForm form = setup.initialForm();
    EXPECT_EQ(setup.apply(form, f.devices, f.transport, f.prompts, english, f.log).kind,
              ApplyResult::kCredentialsRefused);
    // Emptying the queue leaves no reply, which finishes as sent.
    f.transport.replies.clear();
    EXPECT_EQ(setup.apply(form, f.devices, f.transport, f.prompts, english, f.log).kind,
              ApplyResult::kFinished);
    ASSERT_EQ(f.prompts.requests.size(), 2u);
    // The second prompt is prefilled with what the operator fake answered the first time, not with
    // the defaults.
    EXPECT_EQ(f.prompts.requests[1].id, "root");
    EXPECT_EQ(f.prompts.requests[1].password, "secret");
    EXPECT_TRUE(f.prompts.requests[1].remember);
}

TEST(SingleSetup, RefusalsAndCancelSendNothing) {
    struct Case {
        const char* what;
        std::string netmask;
        NetworkType type;
        bool signInOk;
        ApplyResult::Kind kind;
        OperatorMessage message;
    };
    // The netmask and type checks refuse with their own notices. A sign-in the operator cancels
    // gives kCancelled with an empty message, and nothing is sent in any case.
    const Case cases[] = {
        {"netmask",
         "255.0.255.0",
         NetworkType::kStatic,
         true,
         ApplyResult::kRefused,
         {"Invalid Netmask.", "Notice"}},
        {"type",
         "255.255.255.0",
         NetworkType::kNone,
         true,
         ApplyResult::kRefused,
         {"Please specify the network type first.", "Warning"}},
        {"cancel", "255.255.255.0", NetworkType::kDhcp, false, ApplyResult::kCancelled, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // An answer with ok false stands for the operator cancelling the sign-in.
        f.prompts.answer.ok = c.signInOk;
        SingleSetup setup(foundDevice("1", "dhcp;V1;none"), false);
        SetupForm form = setup.initialForm();
        form.addresses.netmask = c.netmask;
        form.type = c.type;
        const ApplyResult result = setup.apply(form, f.devices, f.transport, f.prompts, english, f.log);
        EXPECT_EQ(result.kind, c.kind) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_TRUE(f.transport.sent.empty()) << c.what;
    }
}

// A relay page lists model, project, name, IP, port, netmask and MAC only.
tComUnitInfo relayPageDevice() {
    // Blanking the gateway and DNS lets a static form be checked for missing addresses.
    tComUnitInfo record = foundDevice("", "");
    setField(record.family, "");
    setField(record.gateway, "");
    setField(record.dns, "");
    setField(record.dev, "");
    return record;
}

TEST(SingleSetup, AStaticSetupWithBlankAddressesSaysWhatIsMissing) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue german;
    german.fill(languages, "German");
    struct Case {
        const char* what;
        NetworkType type;
        std::string ip;
        CatalogueLookup text;
        std::string message;  // "" when the packet goes out
    };
    // The refusal is catalogue message 19 followed by the labels of the blank fields in brackets,
    // joined by ", ". A blank IP adds IP Address before Gateway and DNS.
    const Case cases[] = {
        {"static", NetworkType::kStatic, "192.168.1.20", english,
         "Please check to see if there are still blanks need to be filled.\n[Gateway, DNS]"},
        {"every address blank", NetworkType::kStatic, "", english,
         "Please check to see if there are still blanks need to be filled.\n[IP Address, Gateway, DNS]"},
        {"in the language in force", NetworkType::kStatic, "192.168.1.20", LookupIn(german),
         german.message(19) + "\n[" + german.item(44) + ", " + german.item(45) + "]"},
        {"DHCP sends no addresses of its own", NetworkType::kDhcp, "192.168.1.20", english, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        SingleSetup setup(relayPageDevice(), false);
        SetupForm form = setup.initialForm();
        form.type = c.type;
        form.addresses.ip = c.ip;
        // The lookup passed in decides the language of the refusal.
        const ApplyResult result = setup.apply(form, f.devices, f.transport, f.prompts, c.text, f.log);
        // An empty expected message marks the DHCP case, where blank addresses do not stop the
        // packet.
        if (c.message.empty()) {
            EXPECT_EQ(result.kind, ApplyResult::kFinished) << c.what;
            EXPECT_EQ(f.transport.sent.size(), 1u) << c.what;
            continue;
        }
        EXPECT_EQ(result.kind, ApplyResult::kRefused) << c.what;
        EXPECT_EQ(result.message.text, c.message) << c.what;
        EXPECT_TRUE(f.transport.sent.empty()) << c.what;
    }
}

TEST(SingleSetup, WithoutSignInNoAnswerIsAwaitedOrJudged) {
    Fixture f;
    // With the idpw flag "0" no prompt is shown and replies are not awaited, yet the queued
    // replies are still read. The refusal is not judged, while the discovery answer adds a record
    // for 192.168.1.99.
    f.transport.replies.push_back(encode("ErrorIDPW,192.168.1.20,00:11:22:33:44:55"));
    f.transport.replies.push_back(encode(
        "Orvantech,01,CAM,IPCAM,New,192.168.1.99,80,255.255.255.0,g,d,aa:bb:cc:dd:ee:ff,x,dhcp;V1;none,0"));
    SingleSetup setup(foundDevice("0", "dhcp;V1;none"), false);
    const ApplyResult result =
        setup.apply(setup.initialForm(), f.devices, f.transport, f.prompts, english, f.log);
    EXPECT_TRUE(f.prompts.requests.empty());
    EXPECT_EQ(f.transport.awaited, std::vector<bool>{false});
    EXPECT_EQ(result.message.text,
              "Control package sent.\nPlease try to re-search the device after one minute.");
    EXPECT_NE(f.devices.findRecord("192.168.1.99", "aa:bb:cc:dd:ee:ff"), nullptr)
        << "answers reach the parser";
    // The last 32 characters are the hex digest. With no sign-in the id and password are empty and
    // the nonce is "none", so only ":" is hashed.
    EXPECT_EQ(sentText(f.transport.sent[0]).substr(sentText(f.transport.sent[0]).size() - 32), Md5Hex(":"))
        << "the empty credential slots are what goes out";

    Fixture failing;
    // A failed send replaces the sent notice with its own message.
    failing.transport.sendOk = false;
    EXPECT_EQ(setup
                  .apply(setup.initialForm(), failing.devices, failing.transport, failing.prompts, english,
                         failing.log)
                  .message.text,
              "Failed to send the control package.");
}

TEST(SingleSetup, AddressExitMessages) {
    SingleSetup setup(foundDevice("1", "dhcp;V1;none"), false);
    // The gateway 10.1.1 has only three parts, so it is reported as invalid.
    SetupAddresses addresses{"192.168.1.20", "10.1.1", "255.255.255.0", "8.8.8.8"};
    EXPECT_EQ(setup.addressExitMessage(AddressEdit::kGateway, addresses, "Gateway", english),
              (OperatorMessage{"Invalid Gateway - [10.1.1]", "Warning"}));
    addresses.gateway = "10.0.0.1";
    EXPECT_EQ(setup.addressExitMessage(AddressEdit::kGateway, addresses, "Gateway", english),
              (OperatorMessage{"Unresonable Gateway - [10.0.0.1]", "Warning"}));
    // The unchanged IP field raises no message.
    EXPECT_EQ(setup.addressExitMessage(AddressEdit::kIp, addresses, "IP Address", english), std::nullopt);
}

}  // namespace
}  // namespace nodequest
