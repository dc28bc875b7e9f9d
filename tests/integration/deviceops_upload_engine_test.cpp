#include <gtest/gtest.h>

#include "deviceops/upload_engine.h"
#include "deviceops/upload_texts.h"
#include "integration/cgi_fleet.h"
#include "integration/upload_fixtures.h"

namespace nodequest {
namespace {

using testing_support::CgiFleet;
using testing_support::PatternBytes;
using testing_support::ProgressRecorder;
using testing_support::Sha256Hex;
using testing_support::WhyADropMidUploadIsNotSeen;

class UploadEngine : public ::testing::Test {
  protected:
    THttpConnect record(UploadProgress* dialog = nullptr) {
        THttpConnect record;
        record.form.wait = std::chrono::milliseconds(50);
        record.texts = LookupIn(m_catalogue);
        record.dialog = dialog;
        record.log = &m_fleet.log();
        return record;
    }
    std::string port(const sim::CgiServer& server) { return std::to_string(server.port()); }
    // The platform probe that fills the record's credentials before an upload.
    void signIn(THttpConnect& connect, const sim::CgiServer& server) {
        Probe(connect, "127.0.0.1", port(server), "Admin", "9317", 0, 0);
    }

    CgiFleet m_fleet;
    MessageCatalogue m_catalogue;
};

struct ProbeCase {
    const char* name;
    std::string platform;
    std::string buildDate;
    std::string ptz;
    sim::CgiAuthMode auth;
    int code;
};

class UploadProbe : public UploadEngine, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(UploadProbe, CodeFromPlatformAndFirmwareDate) {
    const ProbeCase& c = GetParam();
    sim::CgiDeviceConfig config;
    config.platform = c.platform;
    config.buildDate = c.buildDate;
    config.ptz = c.ptz;
    config.auth = c.auth;
    auto& device = m_fleet.add(config);
    THttpConnect connect = record();
    EXPECT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "9317", 0, 0), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    All, UploadProbe,
    ::testing::Values(ProbeCase{"S266", "S266", "Mar 5 2015", "-", sim::CgiAuthMode::Digest, 16},
                      ProbeCase{"UnknownType", "Unkown type", "", "", sim::CgiAuthMode::Basic, 1},
                      ProbeCase{"A5SOld", "A5S55", "Sep 30 2011", "-", sim::CgiAuthMode::Digest, 1},
                      ProbeCase{"A5SNew", "A5S66", "Oct 1 2011", "P/T/Z", sim::CgiAuthMode::Digest, 0},
                      ProbeCase{"A5SPtz", "A5S88", "Jun 1 2012", "P/T/Z", sim::CgiAuthMode::Basic, 16},
                      ProbeCase{"A5SCapitalMonth", "A5S55", "SEP 30 2011", "-", sim::CgiAuthMode::Digest, 1},
                      ProbeCase{"OtherPlatform", "X100", "", "", sim::CgiAuthMode::Digest, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadEngine, WrongPasswordProbesZeroAndAnnouncesNothing) {
    auto& device = m_fleet.add();
    THttpConnect connect = record();
    EXPECT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "wrong", 0, 0), 0);
    EXPECT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "wrong", 1, 1), 0);
    EXPECT_EQ(connect.digestSaved, 0);
}

TEST_F(UploadEngine, UnreachableDeviceGivesZeroEverywhere) {
    sim::CgiDeviceConfig config;
    config.refuseConnections = true;
    auto& device = m_fleet.add(config);
    THttpConnect connect = record();
    EXPECT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "9317", 0, 0), 0);
    EXPECT_EQ(Upload(connect, "127.0.0.1", port(device), "abc", "uImage", 0), 0);
    EXPECT_TRUE(device.uploads().empty());
}

struct UploadCase {
    const char* name;
    std::string fileName;
    int variant;
    bool probeUnavailable;
    std::vector<std::string> paths;  // upload targets the device saw, in order
};

class UploadTargets : public UploadEngine, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTargets, FileArrivesByteIdenticalAtTheRightCgi) {
    const UploadCase& c = GetParam();
    sim::CgiDeviceConfig config;
    if (c.probeUnavailable) {
        config.unavailablePaths.insert(
            "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version");
    }
    auto& device = m_fleet.add(config);
    const std::string bytes = PatternBytes(300000);
    THttpConnect connect = record();
    ASSERT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "9317", 1, c.variant), 1);
    EXPECT_EQ(Upload(connect, "127.0.0.1", port(device), bytes, c.fileName, c.variant), 1);
    const auto uploads = device.uploads();
    std::vector<std::string> paths;
    for (const auto& upload : uploads) {
        paths.push_back(upload.path);
        EXPECT_TRUE(upload.complete);
        EXPECT_EQ(upload.size, bytes.size());
        EXPECT_EQ(upload.sha256, Sha256Hex(bytes));
        EXPECT_EQ(upload.fileName, c.fileName);
        EXPECT_EQ(upload.partName, c.variant == 1 ? "dummy" : "filename");
    }
    EXPECT_EQ(paths, c.paths);
    bool started = false;
    for (const auto& request : device.requests()) {
        started = started || request.rfind("POST /cgi-bin/doupgrade.cgi HTTP/1.1\r\n", 0) == 0;
    }
    EXPECT_EQ(started, c.variant == 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, UploadTargets,
    ::testing::Values(
        UploadCase{"Firmware", "uImage", 1, false, {"/cgi-bin/admin/firmwareupgrade.cgi"}},
        UploadCase{"ConfigRestore", "config_file_cam1", 1, false, {"/cgi-bin/admin/restore.cgi"}},
        UploadCase{"ConfigAfter503", "config_file_cam1", 1, true, {"/cgi-bin/restore_config.cgi"}},
        UploadCase{"UploadCgi", "main_2015.bin", 0, false, {"/cgi-bin/upload.cgi"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadEngine, SavedDigestContextAuthorizesTheUploadAtTheFirstAttempt) {
    auto& device = m_fleet.add();
    THttpConnect connect = record();
    ASSERT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "9317", 1, 1), 1);
    EXPECT_EQ(connect.digestSaved, 1);
    EXPECT_EQ(Upload(connect, "127.0.0.1", port(device), "firmware", "uImage", 1), 1);
    int posts = 0;
    for (const auto& request : device.requests()) {
        if (request.rfind("POST ", 0) == 0) {
            ++posts;
            EXPECT_NE(request.find("\r\nAuthorization: Digest username=\"Admin\""), std::string::npos);
            EXPECT_NE(request.find("uri=\"/cgi-bin/admin/firmwareupgrade.cgi?filename=uImage\""),
                      std::string::npos);
        }
    }
    EXPECT_EQ(posts, 1);
}

TEST_F(UploadEngine, BasicDeviceNeedsNoRetryAndSavesNoContext) {
    sim::CgiDeviceConfig config;
    config.auth = sim::CgiAuthMode::Basic;
    auto& device = m_fleet.add(config);
    THttpConnect connect = record();
    ASSERT_EQ(Probe(connect, "127.0.0.1", port(device), "Admin", "9317", 1, 0), 1);
    EXPECT_EQ(connect.digestSaved, 0);
    EXPECT_EQ(device.requests().size(), 1u);
    EXPECT_NE(device.requests()[0].find("Authorization: Basic QWRtaW46OTMxNw==\r\n\r\n"), std::string::npos);
}

TEST_F(UploadEngine, UploadCgiClosingWithoutOkStillStartsTheUpgrade) {
    sim::CgiDeviceConfig config;
    config.uploadFault = sim::UploadFault::UploadCgiNoAnswer;
    auto& device = m_fleet.add(config);
    THttpConnect connect = record();
    signIn(connect, device);
    EXPECT_EQ(Upload(connect, "127.0.0.1", port(device), "firmware", "uImage", 0), 1);
    const auto requests = device.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().rfind("POST /cgi-bin/doupgrade.cgi HTTP/1.1\r\n", 0), 0u);
}

struct FaultCase {
    const char* name;
    sim::UploadFault fault;
    bool invalidNotice;
};

class UploadFaults : public UploadEngine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UploadFaults, FailedUploadGivesZeroAndSkipsTheStart) {
    if (const std::string why = WhyADropMidUploadIsNotSeen(GetParam().fault); !why.empty()) {
        GTEST_SKIP() << why;
    }
    sim::CgiDeviceConfig config;
    config.uploadFault = GetParam().fault;
    auto& device = m_fleet.add(config);
    ProgressRecorder recorder;
    UploadProgress progress(recorder);
    THttpConnect connect = record(&progress);
    signIn(connect, device);
    EXPECT_EQ(Upload(connect, "127.0.0.1", port(device), PatternBytes(200000), "main.bin", 0), 0);
    for (const auto& request : device.requests()) {
        EXPECT_EQ(request.find("doupgrade.cgi"), std::string::npos);
    }
    EXPECT_EQ(recorder.notices, GetParam().invalidNotice ? std::vector<std::string>{"Invalid file!"}
                                                         : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(All, UploadFaults,
                         ::testing::Values(FaultCase{"CloseMidUpload", sim::UploadFault::CloseMidUpload,
                                                     false},
                                           FaultCase{"InvalidFile", sim::UploadFault::InvalidFile, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadEngine, SilentDeviceEndsAfterItsWaitsWithZero) {
    sim::CgiDeviceConfig config;
    config.silent = true;
    config.auth = sim::CgiAuthMode::Basic;
    auto& device = m_fleet.add(config);
    THttpConnect connect = record();
    connect.form.wait = std::chrono::milliseconds(10);
    connect.form.silentWaitLimit = 5;
    signIn(connect, device);
    EXPECT_EQ(Upload(connect, "127.0.0.1", port(device), "abc", "uImage", 1), 0);
    EXPECT_TRUE(m_fleet.log().contains("EXXXXXXXXXXXXXXXXXXXXXX"));
}

struct StepCase {
    const char* name;
    std::size_t fileSize;
    int multi;
    unsigned count;
    std::vector<int> positions;
};

class UploadSteps : public UploadEngine, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UploadSteps, BarAdvancesOnceBySixtyWithTheLastChunk) {
    const StepCase& c = GetParam();
    sim::CgiDeviceConfig config;
    config.auth = sim::CgiAuthMode::Basic;
    auto& device = m_fleet.add(config);
    ProgressRecorder recorder;
    UploadProgress progress(recorder);
    THttpConnect connect = record(&progress);
    connect.multi = c.multi;
    connect.deviceCount = c.count;
    signIn(connect, device);
    ASSERT_EQ(Upload(connect, "127.0.0.1", port(device), std::string(c.fileSize, 'x'), "uImage", 1), 1);
    EXPECT_EQ(recorder.positions, c.positions);
    EXPECT_EQ(recorder.labels, (std::vector<std::string>{"Verifying...", "Uploading..."}));
}

// The request of a firmwareupgrade POST is about 400 bytes, so 500 file bytes still fit one chunk.
INSTANTIATE_TEST_SUITE_P(All, UploadSteps,
                         ::testing::Values(StepCase{"OneChunk", 500, 0, 1, {10, 20, 80}},
                                           StepCase{"ManyChunks", 100000, 0, 1, {10, 20, 80}},
                                           StepCase{"ShareOfFour", 500, 1, 4, {2, 4, 19}},
                                           StepCase{"OneDeviceIgnoresCount", 500, 0, 4, {10, 20, 80}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest
