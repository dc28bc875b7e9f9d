// Changing ONVIF passwords against simulated cameras on loopback.
#include "deviceops/onvif_password_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/csv_table.h"
#include "sim/onvif_device_service.h"
#include "sim/onvif_fleet.h"
#include "sim/onvif_user_request.h"
#include "support/file_text.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;
using sim::OnvifDeviceService;
using sim::OnvifSimCamera;

// The base camera for this file. Its lockAfterFailures of 3 lets a test see one refused sign-in
// without the account locking.
OnvifSimCamera Camera() {
    OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.user = "admin";
    camera.password = "factory";
    camera.lockAfterFailures = 3;
    return camera;
}

// Calls ChangeOnvifPasswords directly. Each test adds services, the device list is built from them
// in order, and the CSV file the run writes in a per-process temporary folder is read back
// afterwards.
class OnvifPasswordRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("nodequest_onvif_password_" + std::to_string(test::ProcessNumber()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Each service sits behind a unique_ptr, so the reference returned here stays valid when the
    // vector grows.
    OnvifDeviceService& add(OnvifSimCamera camera = Camera()) {
        services.push_back(std::make_unique<OnvifDeviceService>(std::move(camera)));
        EXPECT_TRUE(services.back()->start());
        return *services.back();
    }

    // One device per service, in order, with a mac that ends in its index: the third service gets
    // "00:40:8C:00:00:2".
    std::vector<OnvifPasswordDevice> devices() const {
        std::vector<OnvifPasswordDevice> list;
        for (const auto& service : services) {
            list.push_back(
                {service->serviceUrl(), "127.0.0.1", "00:40:8C:00:00:" + std::to_string(list.size())});
        }
        return list;
    }

    // Changes admin's password after signing in as admin with currentPassword. Without
    // newPassword, each camera gets a generated password.
    OnvifPasswordRun run(const std::string& currentPassword = "factory",
                         std::optional<std::string> newPassword = std::nullopt) {
        OnvifPasswordRequest request;
        request.user = "admin";
        request.current = {"admin", currentPassword};
        request.newPassword = std::move(newPassword);
        request.file = file();
        return ChangeOnvifPasswords(devices(), request, log);
    }

    fs::path file() const { return folder / "passwords.csv"; }

    // Parses the file the last run wrote.
    CsvTable fileTable() const { return ReadCsvText(test::FileText(file())); }

    fs::path folder;
    std::vector<std::unique_ptr<OnvifDeviceService>> services;
    Log log;
};

// Nine cameras, where camera 4 takes digest only and each clock is ahead by index * 3600 s, so
// camera 8 is 28800 s ahead. Every camera must end up changed and verified, with no failed
// sign-in.
TEST_F(OnvifPasswordRunTest, GeneratedPasswordsAreChangedVerifiedAndKeptInTheOwnersFile) {
    for (int index = 0; index < 9; ++index) {  // more than one batch
        OnvifSimCamera camera = Camera();
        camera.digestOnly = index == 4;
        camera.clockOffsetSeconds = index * 3600;  // signing follows each camera's own clock
        add(camera);
    }
    const OnvifPasswordRun result = run();
    ASSERT_TRUE(result.sent) << result.error;
    // A successful run means sent is true and error is empty.
    EXPECT_TRUE(result.error.empty()) << result.error;
    const CsvTable table = fileTable();
    ASSERT_TRUE(table.error.empty()) << table.error;
    EXPECT_EQ(table.header, (std::vector<std::string>{"ip", "mac", "user", "password", "outcome"}));
    ASSERT_EQ(table.records.size(), services.size());
    std::set<std::string> passwords;
    for (std::size_t at = 0; at < services.size(); ++at) {
        EXPECT_EQ(result.reports[at].outcome, kPasswordChangedAndVerified)
            << at << ": " << result.reports[at].detail;
        const std::vector<std::string>& row = table.records[at].fields;
        EXPECT_EQ(row[0], "127.0.0.1");
        EXPECT_EQ(row[1], "00:40:8C:00:00:" + std::to_string(at));
        EXPECT_EQ(row[2], "admin");
        // Each generated password is 20 characters long.
        EXPECT_EQ(row[3].size(), 20u);
        EXPECT_EQ(row[4], kPasswordChangedAndVerified);
        EXPECT_EQ(services[at]->password("admin"), row[3]) << "the file holds the password the camera has";
        EXPECT_EQ(services[at]->failedSignIns(), 0);
        passwords.insert(row[3]);
    }
    // The set drops duplicates, so its size equals the camera count only if every password is
    // different.
    EXPECT_EQ(passwords.size(), services.size()) << "a password of its own for each camera";
    // Runs only where Unix permissions are available. The file must be mode 0600, readable and
    // writable by its owner alone.
    if (test::MissingAbility(test::Ability::kUnixPermissions).empty()) {
        EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const std::string& password : passwords) {
        EXPECT_FALSE(log.contains(password)) << "the log holds no password";
    }
}

// The password holds characters that are special in XML (<, &, >, both quotes) and a comma and
// spaces that matter in CSV. It must reach each camera and come back from the file byte for byte.
TEST_F(OnvifPasswordRunTest, OneSharedPasswordWithMarkupCharactersArrivesExactly) {
    add();
    add();
    const std::string shared = "p<a&ss> \"w,rd'";
    const OnvifPasswordRun result = run("factory", shared);
    for (std::size_t at = 0; at < services.size(); ++at) {
        EXPECT_EQ(result.reports[at].outcome, kPasswordChangedAndVerified) << result.reports[at].detail;
        EXPECT_EQ(services[at]->password("admin"), shared);
        EXPECT_EQ(fileTable().records[at].fields[3], shared);
    }
}

// Three cameras: one ordinary, one that refuses SetUser, and one whose password is not the current
// password given. Each gets its own outcome, and the two failures do not stop the first camera
// from changing.
TEST_F(OnvifPasswordRunTest, ARefusingCameraAndAWrongPasswordLeaveTheOthersChanged) {
    add();
    OnvifSimCamera refusing = Camera();
    refusing.refusesSetUser = true;
    add(refusing);
    OnvifSimCamera other = Camera();
    other.password = "different";
    add(other);
    const OnvifPasswordRun result = run();
    ASSERT_TRUE(result.sent);
    EXPECT_EQ(result.reports[0].outcome, kPasswordChangedAndVerified);
    EXPECT_EQ(result.reports[1].outcome, kPasswordRefused);
    EXPECT_EQ(result.reports[1].detail, "The user may not be changed on this device");
    EXPECT_EQ(services[1]->password("admin"), "factory");
    EXPECT_EQ(result.reports[2].outcome, kPasswordRefused);
    EXPECT_EQ(result.reports[2].detail, "Sender not Authorized");
    // One signed request and one failure in total: the wrong current password is not tried again,
    // and no SetUser follows it.
    EXPECT_EQ(services[2]->failedSignIns(), 1) << "a refused current password is tried once only";
    EXPECT_EQ(services[2]->signedRequests(), 1);
    EXPECT_EQ(services[2]->password("admin"), "different");
    const CsvTable table = fileTable();
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[1].fields[4], kPasswordRefused);
    EXPECT_EQ(table.records[2].fields[4], kPasswordRefused);
}

// The camera acknowledges SetUser but keeps its old password. Signing in with the new password is
// refused, so the outcome is changed but not verified.
TEST_F(OnvifPasswordRunTest, ACameraThatAcknowledgesButKeepsItsPasswordIsNotVerified) {
    OnvifSimCamera ignoring = Camera();
    ignoring.ignoresSetUser = true;
    add(ignoring);
    const OnvifPasswordRun result = run();
    EXPECT_EQ(result.reports[0].outcome, kPasswordChangedNotVerified);
    EXPECT_EQ(result.reports[0].detail, "the new password did not sign in: refused: Sender not Authorized");
    EXPECT_EQ(services[0]->password("admin"), "factory");
    // The verify sign-in is made once; with lockAfterFailures of 3 this single failure does not
    // lock the account.
    EXPECT_EQ(services[0]->failedSignIns(), 1) << "the new password is tried once";
    EXPECT_EQ(fileTable().records[0].fields[4], kPasswordChangedNotVerified);
}

TEST_F(OnvifPasswordRunTest, DevicesThatCannotBeChangedAreNotTried) {
    add();
    add();
    std::vector<OnvifPasswordDevice> list = devices();
    list.push_back(list[0]);                                                       // listed twice
    list.push_back({"http://127.0.0.1:1/onvif/device_service", "127.0.0.1", ""});  // nothing answers
    OnvifPasswordRequest request;
    request.user = "nobody";
    request.current = {"admin", "factory"};
    request.file = file();
    // The first run asks for user nobody, whom the camera does not have, so the device is reported
    // as not tried and the reason is given.
    OnvifPasswordRun result = ChangeOnvifPasswords(list, request, log);
    EXPECT_EQ(result.reports[0].outcome, kPasswordNotTried);
    EXPECT_EQ(result.reports[0].detail, "the device has no user nobody");
    request.user = "admin";
    // After the erase the list is [service 0, service 0 again, the address where nothing answers],
    // so report 1 is the duplicate and report 2 is the unreachable one.
    list.erase(list.begin() + 1);
    result = ChangeOnvifPasswords(list, request, log);
    ASSERT_EQ(result.reports.size(), 3u);
    EXPECT_EQ(result.reports[0].outcome, kPasswordChangedAndVerified);
    EXPECT_EQ(result.reports[1].outcome, kPasswordNotTried);
    EXPECT_EQ(result.reports[1].detail, "listed twice: changed once only");
    EXPECT_EQ(result.reports[2].outcome, kPasswordNotTried);
    // File row 0 holds the password service 0 has now.
    EXPECT_EQ(fileTable().records[0].fields[3], services[0]->password("admin"));
}

// The file points into a folder that does not exist. The run must stop before any request: nothing
// is sent, the device is not tried, and its password is unchanged.
TEST_F(OnvifPasswordRunTest, AFileThatCannotBeWrittenMeansNothingIsSent) {
    add();
    OnvifPasswordRequest request;
    request.user = "admin";
    request.current = {"admin", "factory"};
    request.file = folder / "missing" / "passwords.csv";
    const OnvifPasswordRun result = ChangeOnvifPasswords(devices(), request, log);
    EXPECT_FALSE(result.sent);
    EXPECT_NE(result.error.find("could not be written"), std::string::npos) << result.error;
    EXPECT_EQ(result.reports[0].outcome, kPasswordNotTried);
    EXPECT_EQ(services[0]->signedRequests(), 0);
    EXPECT_EQ(services[0]->password("admin"), "factory");
}

// ReadSetUserRequest must reject each malformed SetUser body with an InvalidArgVal fault and a
// fixed text, then accept a valid body as it is.
TEST(OnvifSimUsers, SetUserFaultsOnBadValues) {
    struct Case {
        const char* users;
        const char* fault;
    };
    // One character longer than kLongestSimPassword, so the upper bound is hit.
    const std::string longPassword(sim::kLongestSimPassword + 1, 'x');
    const std::string tooLong = "<tds:User><tt:Username>admin</tt:Username><tt:Password>" + longPassword +
                                "</tt:Password><tt:UserLevel>User</tt:UserLevel></tds:User>";
    // Covers, in order: no user element, no Username, no Password, a password that is too long,
    // and an unknown UserLevel.
    const Case cases[] = {
        {"", "No user given"},
        {"<tds:User><tt:Password>x</tt:Password><tt:UserLevel>User</tt:UserLevel></tds:User>",
         "Username missing"},
        {"<tds:User><tt:Username>admin</tt:Username><tt:UserLevel>User</tt:UserLevel></tds:User>",
         "The password is empty or too long"},
        {tooLong.c_str(), "The password is empty or too long"},
        {"<tds:User><tt:Username>admin</tt:Username><tt:Password>x</tt:Password><tt:UserLevel>Root</"
         "tt:UserLevel>"
         "</tds:User>",
         "Unknown user level"},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        // Each fragment is wrapped in a SetUser element that declares the tds and tt namespaces,
        // so the prefixes in the fragment are bound.
        const std::string xml = std::string(
                                    "<tds:SetUser xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
                                    "xmlns:tt=\"http://www.onvif.org/ver10/schema\">") +
                                c.users + "</tds:SetUser>";
        ASSERT_TRUE(document.load_string(xml.c_str()));
        sim::RequestFault fault;
        // first_child() is the SetUser element itself.
        EXPECT_FALSE(sim::ReadSetUserRequest(document.first_child(), fault)) << c.users;
        EXPECT_EQ(fault.subcode, "InvalidArgVal");
        EXPECT_EQ(fault.text, c.fault);
    }
    // In a valid request the spaces around the password are kept, and the Operator level is
    // accepted.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<tds:SetUser xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
        "xmlns:tt=\"http://www.onvif.org/ver10/schema\">"
        "<tds:User><tt:Username>admin</tt:Username><tt:Password> two words </tt:Password>"
        "<tt:UserLevel>Operator</tt:UserLevel></tds:User></tds:SetUser>"));
    sim::RequestFault fault;
    const auto changes = sim::ReadSetUserRequest(document.first_child(), fault);
    ASSERT_TRUE(changes);
    ASSERT_EQ(changes->size(), 1u);
    EXPECT_EQ((*changes)[0].password, " two words ");
    EXPECT_EQ((*changes)[0].level, "Operator");
}

// Covers ReadOnvifCamera: the defaults (refusesSetUser false, lockAfterFailures 3), explicit
// values, and a refusesSetUser given as the number 1, which must be rejected.
TEST(OnvifSimUsers, TheFleetFileMayMakeACameraRefuseSetUser) {
    OnvifSimCamera camera;
    std::string error;
    ASSERT_TRUE(sim::ReadOnvifCamera(nlohmann::json::parse(R"({"address": "127.0.0.1"})"), camera, error));
    EXPECT_FALSE(camera.refusesSetUser);
    EXPECT_EQ(camera.lockAfterFailures, 3);
    ASSERT_TRUE(sim::ReadOnvifCamera(
        nlohmann::json::parse(R"({"address": "127.0.0.1", "refusesSetUser": true, "lockAfterFailures": 5})"),
        camera, error));
    EXPECT_TRUE(camera.refusesSetUser);
    EXPECT_EQ(camera.lockAfterFailures, 5);
    // A flag that the JSON does not name keeps its default.
    EXPECT_FALSE(camera.ignoresSetUser);
    EXPECT_FALSE(sim::ReadOnvifCamera(
        nlohmann::json::parse(R"({"address": "127.0.0.1", "refusesSetUser": 1})"), camera, error));
}

}  // namespace
}  // namespace nodequest
