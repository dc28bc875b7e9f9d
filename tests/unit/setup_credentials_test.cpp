#include "netconfig/setup_credentials.h"

#include <gtest/gtest.h>

#include "netconfig/setup_reply.h"

namespace nodequest {
namespace {

TEST(SetupCredentials, NoteDecidesTypeAndNonce) {
    struct Case {
        const char* note;
        NetworkType type;
        const char* credential;
        bool nonceUsed;
    };
    const Case cases[] = {
        {"dhcp;V1.2", NetworkType::kDhcp, "Admin:9317", false},
        {"static;V1.2;a1b2c3", NetworkType::kStatic, "Admin:9317:a1b2c3", true},
        {"DHCP;V1;none", NetworkType::kDhcp, "Admin:9317", false},
        {"static;;;V1;;n0nce", NetworkType::kStatic, "Admin:9317:n0nce", true},  // empty tokens skipped
        {"eznet", NetworkType::kNone, "Admin:9317", false},
        {"", NetworkType::kNone, "Admin:9317", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkTypeFromNote(c.note), c.type) << c.note;
        const CredentialText credential = BuildCredentialText("Admin", "9317", c.note);
        EXPECT_EQ(credential.text, c.credential) << c.note;
        EXPECT_EQ(credential.nonceUsed, c.nonceUsed) << c.note;
    }
}

TEST(SetupReply, CountsOnlyAnswersAboutTheDevice) {
    const std::string ip = "192.168.1.20", mac = "00:11:22:33:44:55";
    EXPECT_EQ(ClassifySetupReply("F,01,ErrorIDPW,192.168.1.20,00:11:22:33:44:55", ip, mac),
              SetupReplyStatus::kCredentialsRefused);
    EXPECT_EQ(ClassifySetupReply("ErrorCmd 192.168.1.20 00:11:22:33:44:55", ip, mac),
              SetupReplyStatus::kCommandRefused);
    EXPECT_EQ(ClassifySetupReply("ErrorIDPW ErrorCmd 192.168.1.20 00:11:22:33:44:55", ip, mac),
              SetupReplyStatus::kCredentialsRefused);
    EXPECT_EQ(ClassifySetupReply("ErrorIDPW 192.168.1.21 00:11:22:33:44:55", ip, mac), std::nullopt)
        << "without the found address the status stays";
    EXPECT_EQ(ClassifySetupReply("ErrorIDPW 192.168.1.20", ip, mac), std::nullopt);
    EXPECT_EQ(ClassifySetupReply("F,01,ok,192.168.1.20,00:11:22:33:44:55", ip, mac), std::nullopt);
}

TEST(SetupReply, OutcomeMessages) {
    using E = CatalogueEntry;
    using Status = SetupReplyStatus;
    EXPECT_EQ(SingleSetupOutcome(false, Status::kCredentialsRefused, true),
              (std::vector<E>{{CatalogueTable::Message, 32}}));
    EXPECT_EQ(SingleSetupOutcome(true, Status::kCredentialsRefused, true),
              (std::vector<E>{{CatalogueTable::Message, 44}, {CatalogueTable::Message, 45}}));
    EXPECT_EQ(SingleSetupOutcome(true, Status::kCredentialsRefused, false),
              (std::vector<E>{{CatalogueTable::Message, 0}, {CatalogueTable::Message, 27}}));
    EXPECT_EQ(SingleSetupOutcome(true, Status::kCommandRefused, false),
              (std::vector<E>{{CatalogueTable::Message, 28}, {CatalogueTable::Message, 29}}));
    EXPECT_EQ(SingleSetupOutcome(true, Status::kNone, false),
              (std::vector<E>{{CatalogueTable::Message, 30}, {CatalogueTable::Message, 31}}));
    EXPECT_EQ(BatchRowOutcome(false, Status::kNone), (E{CatalogueTable::ItemString, 42}));
    EXPECT_EQ(BatchRowOutcome(true, Status::kCredentialsRefused), (E{CatalogueTable::Message, 0}));
    EXPECT_EQ(BatchRowOutcome(true, Status::kCommandRefused), (E{CatalogueTable::ItemString, 40}));
    EXPECT_EQ(BatchRowOutcome(true, Status::kNone), (E{CatalogueTable::ItemString, 41}));
}

}  // namespace
}  // namespace nodequest
