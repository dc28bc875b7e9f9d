// The simulated devices' upload CGIs take only well-formed multipart bodies.
#include <gtest/gtest.h>

#include "integration/cgi_fleet.h"

namespace nodequest {
namespace {

using testing_support::CgiFleet;

const std::string kBoundary = "---------------------------7db2a13320374";

std::string body(const std::string& boundary, const std::string& part, const std::string& name,
                 const std::string& closing) {
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part + "\"; filename=\"" + name +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\nFILEBYTES" + closing;
}

struct SimCase {
    const char* name;
    std::string path;
    std::string contentBoundary;
    std::string body;
    bool accepted;
};

class SimUploadChecks : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimUploadChecks, OnlyWellFormedUploadsAreAccepted) {
    const SimCase& c = GetParam();
    CgiFleet fleet;
    sim::CgiDeviceConfig config;
    config.auth = sim::CgiAuthMode::Basic;
    auto& device = fleet.add(config);
    const std::string request =
        "POST " + c.path + " HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + c.contentBoundary +
        "\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(c.body.size()) +
        "\r\nAuthorization: Basic QWRtaW46OTMxNw==\r\n\r\n";
    ExchangeForm form = UploadEngineForm();
    form.wait = std::chrono::milliseconds(50);
    const ExchangeResult result =
        HttpExchange(form, "127.0.0.1", std::to_string(device.port()), request, c.body, fleet.log());
    EXPECT_EQ(result.reply.rfind(c.accepted ? "HTTP/1.1 200 OK" : "HTTP/1.1 400", 0), 0u) << result.reply;
    const auto uploads = device.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    if (c.accepted) {
        EXPECT_EQ(uploads[0].size, 9u);
    }
}

const std::string kClosing = "\r\n--" + kBoundary + "--\r\n";

INSTANTIATE_TEST_SUITE_P(
    All, SimUploadChecks,
    ::testing::Values(SimCase{"WellFormed", "/cgi-bin/admin/firmwareupgrade.cgi?filename=a.bin", kBoundary,
                              body(kBoundary, "dummy", "a.bin", kClosing), true},
                      SimCase{"UploadCgiPart", "/cgi-bin/upload.cgi", kBoundary,
                              body(kBoundary, "filename", "a.bin", kClosing), true},
                      SimCase{"WrongPartName", "/cgi-bin/upload.cgi", kBoundary,
                              body(kBoundary, "dummy", "a.bin", kClosing), false},
                      SimCase{"OtherBoundaryInBody", "/cgi-bin/admin/restore.cgi", kBoundary,
                              body("xyz", "dummy", "a.bin", kClosing), false},
                      SimCase{"NameDiffersFromQuery", "/cgi-bin/admin/restore.cgi?filename=b.bin", kBoundary,
                              body(kBoundary, "dummy", "a.bin", kClosing), false},
                      SimCase{"NoClosingBoundary", "/cgi-bin/restore_config.cgi", kBoundary,
                              body(kBoundary, "dummy", "a.bin", "\r\n--" + kBoundary + "\r\n"), false},
                      SimCase{"NoHeaderEnd", "/cgi-bin/admin/firmwareupgrade.cgi", kBoundary,
                              "--" + kBoundary + "\r\nxx", false},
                      SimCase{"EmptyBoundary", "/cgi-bin/admin/firmwareupgrade.cgi", "",
                              body("", "dummy", "a.bin", "\r\n----\r\n"), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest
