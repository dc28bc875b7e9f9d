/*
 * Reads device information through OnvifSession and ReadOnvifDeviceInformation from simulated
 * ONVIF cameras that OnvifDeviceService runs on loopback. Each test sets up an OnvifSimCamera,
 * starts its service, reads it and checks the OnvifDeviceReport. The tests also check the counters
 * the service keeps: failed sign-ins, signed requests and the lock. Those counters show how many
 * signed attempts reached the camera. So the tests fix both the outcome and how many sign-ins each
 * outcome costs the account.
 */
#include "deviceops/onvif_device_info.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/onvif_device_service.h"

namespace nodequest {
namespace {

using sim::OnvifDeviceService;
using sim::OnvifSimCamera;

// Every test in this file starts from this camera and changes single fields on its own copy before
// starting it.
OnvifSimCamera Camera() {
    OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.manufacturer = "Acme";
    camera.model = "AC-200";
    camera.firmware = "3.1.4";
    camera.serial = "SN42";
    camera.user = "admin";
    camera.password = "right";
    camera.lockAfterFailures = 1;  // the strictest camera: a single refused sign-in locks the account
    return camera;
}

// Holds a started service and the Log its sessions write to. read opens a new session on each
// call, so the only thing one read carries into the next is what the camera remembers, such as its
// failure count and lock.
struct Started {
    // A failed start is only recorded with EXPECT here, because a constructor cannot end the test;
    // later reads then fail with their own errors.
    explicit Started(OnvifSimCamera camera) : service(std::move(camera)) { EXPECT_TRUE(service.start()); }
    OnvifDeviceReport read(const std::string& password) {
        OnvifSession session(service.serviceUrl(), {"admin", password}, log);
        return ReadOnvifDeviceInformation(session);
    }
    OnvifDeviceService service;
    Log log;
};

// The camera's clock is 7200 s ahead and it accepts tokens only within 5 s, so a token dated by
// the local clock would be refused. The read must still succeed with no failed sign-in, which
// means the session learns the camera's time before it signs.
TEST(OnvifDeviceInfo, ACameraTwoHoursOffAnswersTheFirstSignInAndTellsItsOffset) {
    OnvifSimCamera camera = Camera();
    camera.clockOffsetSeconds = 7200;
    camera.clockWindowSeconds = 5;
    Started device(camera);
    const OnvifDeviceReport report = device.read("right");
    ASSERT_TRUE(report.information) << report.error;
    EXPECT_EQ(report.information->manufacturer, "Acme");
    EXPECT_EQ(report.information->model, "AC-200");
    EXPECT_EQ(report.information->firmware, "3.1.4");
    EXPECT_EQ(report.information->serial, "SN42");
    ASSERT_TRUE(report.clockOffsetSeconds);
    // Allows 2 s of slack: a measured offset of 7201 gives |7201 - 7200| = 1 and passes, while
    // 7203 would fail.
    EXPECT_LE(std::llabs(*report.clockOffsetSeconds - 7200), 2);
    EXPECT_EQ(device.service.failedSignIns(), 0);
    // Only one signed request is counted, so the clock was read without signing.
    EXPECT_EQ(device.service.signedRequests(), 1);
}

TEST(OnvifDeviceInfo, ATokenDatedByThisComputersClockIsRefusedByThatCamera) {
    // What a client that skips reading the clock would meet: the camera counts it as a failed sign-in.
    OnvifSimCamera camera = Camera();
    camera.clockOffsetSeconds = 7200;
    Started device(camera);
    OnvifSessionOptions options;
    // Default options and a direct session.call skip ReadOnvifDeviceInformation, so nothing reads
    // the camera's clock before the token is dated.
    OnvifSession session(device.service.serviceUrl(), {"admin", "right"}, device.log, options);
    const SoapCallResult result = session.call("http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation",
                                               "<tds:GetDeviceInformation/>");
    EXPECT_TRUE(session.refused());
    // The refusal shows up in two places: session.refused() and the HTTP 400 status of the call.
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(device.service.failedSignIns(), 1);
}

// lockAfterFailures is raised to 3 so that one wrong password does not lock the account. The
// second read is then stopped by the session itself: its error begins with "not tried", and the
// camera still counts one signed request.
TEST(OnvifDeviceInfo, ARefusedPasswordIsSentOnceAndNeverAgainInTheRun) {
    OnvifSimCamera camera = Camera();
    camera.lockAfterFailures = 3;
    Started device(camera);
    OnvifSession session(device.service.serviceUrl(), {"admin", "wrong"}, device.log);
    const OnvifDeviceReport first = ReadOnvifDeviceInformation(session);
    EXPECT_FALSE(first.information);
    EXPECT_TRUE(first.refused);
    EXPECT_EQ(first.error, "refused: Sender not Authorized");
    const OnvifDeviceReport second = ReadOnvifDeviceInformation(session);
    EXPECT_TRUE(second.refused);
    // rfind with start position 0 returns 0 only when the error begins with the text, so this is a
    // starts-with check.
    EXPECT_EQ(second.error.rfind("not tried", 0), 0u) << second.error;
    EXPECT_EQ(device.service.signedRequests(), 1);
    EXPECT_EQ(device.service.failedSignIns(), 1);
}

// With the base camera's lockAfterFailures of 1, one wrong password locks admin. A new session
// with the right password is refused as well, so this refusal comes from the camera's lock and not
// from session state.
TEST(OnvifDeviceInfo, ALockedAccountRefusesEvenTheRightPassword) {
    Started device(Camera());
    EXPECT_TRUE(device.read("wrong").refused);
    EXPECT_TRUE(device.service.locked());
    const OnvifDeviceReport report = device.read("right");
    EXPECT_FALSE(report.information);
    EXPECT_TRUE(report.refused);
}

// A digest-only camera must still be read with no failed sign-in, and a wrong password must still
// cost exactly one counted failure.
TEST(OnvifDeviceInfo, ACameraThatAsksForDigestIsAnsweredWithIt) {
    OnvifSimCamera camera = Camera();
    camera.digestOnly = true;
    Started device(camera);
    const OnvifDeviceReport report = device.read("right");
    ASSERT_TRUE(report.information) << report.error;
    EXPECT_EQ(report.information->model, "AC-200");
    EXPECT_EQ(device.service.failedSignIns(), 0);
    EXPECT_TRUE(device.read("wrong").refused);
    EXPECT_EQ(device.service.failedSignIns(), 1);
}

TEST(OnvifDeviceInfo, NoServiceAtTheAddressIsReportedWithoutSigningIn) {
    Log log;
    int freePort = 0;
    {
        // The service starts only so the test can learn its port, and it is destroyed at the end
        // of this scope so that the port is closed when the session connects.
        OnvifDeviceService gone(Camera());
        ASSERT_TRUE(gone.start());
        freePort = gone.port();
    }
    OnvifSession session("http://127.0.0.1:" + std::to_string(freePort) + "/onvif/device_service",
                         {"admin", "right"}, log);
    const OnvifDeviceReport report = ReadOnvifDeviceInformation(session);
    EXPECT_FALSE(report.information);
    // With no connection there is no refusal and no clock offset, because no sign-in took place.
    EXPECT_FALSE(report.refused);
    EXPECT_FALSE(report.clockOffsetSeconds);
    EXPECT_EQ(report.error, "no connection");

    // An https address is rejected before any connection is made, with an error that begins "not
    // an http address".
    OnvifSession notHttp("https://127.0.0.1/onvif/device_service", {"admin", "right"}, log);
    EXPECT_EQ(ReadOnvifDeviceInformation(notHttp).error.rfind("not an http address", 0), 0u);
}

// Nine cameras with serials SN0 to SN8, where index 4 has another password. There must be one
// report per URL in URL order, each serial must match its index, and the refusal at index 4 must
// not stop the cameras after it.
TEST(OnvifDeviceInfo, ManyDevicesAreReadInTheirOrderEachWithItsOwnOutcome) {
    std::vector<std::unique_ptr<OnvifDeviceService>> services;
    std::vector<std::string> urls;
    for (int index = 0; index < 9; ++index) {
        OnvifSimCamera camera = Camera();
        camera.serial = "SN" + std::to_string(index);
        camera.password = index == 4 ? "changed" : "right";
        services.push_back(std::make_unique<OnvifDeviceService>(camera));
        ASSERT_TRUE(services.back()->start());
        urls.push_back(services.back()->serviceUrl());
    }
    Log log;
    const std::vector<OnvifDeviceReport> reports = ReadOnvifDevicesInformation(urls, {"admin", "right"}, log);
    ASSERT_EQ(reports.size(), urls.size());
    for (std::size_t index = 0; index < reports.size(); ++index) {
        if (index == 4) {
            EXPECT_TRUE(reports[index].refused);
            continue;
        }
        ASSERT_TRUE(reports[index].information) << index << ": " << reports[index].error;
        EXPECT_EQ(reports[index].information->serial, "SN" + std::to_string(index));
    }
    // The password given to all cameras must not appear anywhere in the log text.
    EXPECT_EQ(log.text().find("right"), std::string::npos) << "no password in the log";
}

}  // namespace
}  // namespace nodequest
