// Setting ONVIF cameras' clocks against simulated cameras on loopback.
#include "deviceops/onvif_clock_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "sim/onvif_device_service.h"
#include "sim/onvif_fleet.h"

namespace nodequest {
namespace {

using sim::OnvifDeviceService;
using sim::OnvifSimCamera;

// A POSIX zone rule with a daylight-saving period, the zone the set requests send unless a test
// chooses another.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

OnvifSimCamera Camera() {
    OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.user = "admin";
    camera.password = "right";
    camera.lockAfterFailures = 1;  // the strictest camera: a single refused sign-in locks the account
    return camera;
}

// Sets the clock from this computer's time; an empty zone sends none, so the camera keeps its own,
// as the kept-zone test shows.
ClockSetting ThisComputer(std::optional<std::string> timeZone = kBerlin) {
    ClockSetting setting;
    setting.source = ClockSetting::Source::ThisComputer;
    setting.timeZone = std::move(timeZone);
    return setting;
}

ClockSetting Ntp(const std::string& server) {
    ClockSetting setting;
    setting.source = ClockSetting::Source::Ntp;
    // The server text must parse, since the result is dereferenced.
    setting.ntpServer = *ParseNtpServer(server);
    setting.timeZone = kBerlin;
    return setting;
}

// Starts the simulated camera on construction; a failed start is recorded but the test goes on.
// Each run opens a new session as admin, while the service's counters add up across runs.
struct Started {
    explicit Started(OnvifSimCamera camera, OnvifDeviceService::UtcClock clock = {})
        : service(std::move(camera), std::move(clock)) {
        EXPECT_TRUE(service.start());
    }
    OnvifClockReport run(const ClockSetting& setting, const std::string& password = "right",
                         OnvifSessionOptions options = {}) {
        OnvifSession session(service.serviceUrl(), {"admin", password}, log, std::move(options));
        return SetOnvifClock(session, setting);
    }
    OnvifDeviceService service;
    Log log;
};

// Positive when the camera's clock is ahead of this computer's UTC.
std::int64_t RealOffset(const OnvifDeviceService& service) {
    return service.cameraNow() - SystemUtcSeconds();
}

TEST(OnvifClock, TwentyCamerasAreSetAllButTheOneThatIgnoresIt) {
    std::vector<OnvifSimCamera> cameras = sim::GenerateOnvifCameras(20, "127.0.0.1");
    std::vector<std::unique_ptr<OnvifDeviceService>> services;
    std::vector<std::string> urls;
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        OnvifSimCamera& camera = cameras[index];
        camera.address = "127.0.0.1";
        camera.password = "right";
        camera.lockAfterFailures = 1;
        // Camera 0 is 7200 s ahead, the others at index × 37 − 300 s, e.g. camera 1 at −263 s and
        // camera 19 at +403 s, and camera 11 is then set to 3600 s.
        camera.clockOffsetSeconds = index == 0 ? 7200 : static_cast<std::int64_t>(index) * 37 - 300;
        if (index == 11) {
            camera.clockOffsetSeconds = 3600;
        }
        // Camera 3 takes only digest sign-ins; with one failure locking each account, no failed
        // sign-in shows the right scheme was used the first time.
        camera.digestOnly = index == 3;
        camera.ignoresTimeSet = index == 11;
        services.push_back(std::make_unique<OnvifDeviceService>(camera));
        ASSERT_TRUE(services.back()->start());
        urls.push_back(services.back()->serviceUrl());
    }
    Log log;
    const std::vector<OnvifClockReport> reports =
        SetOnvifClocks(urls, {"admin", "right"}, ThisComputer(), log);
    ASSERT_EQ(reports.size(), cameras.size());
    for (std::size_t index = 0; index < reports.size(); ++index) {
        const OnvifClockReport& report = reports[index];
        const OnvifDeviceService& service = *services[index];
        ASSERT_TRUE(report.beforeOffset) << index << ": " << report.detail;
        EXPECT_LE(std::llabs(*report.beforeOffset - cameras[index].clockOffsetSeconds), 2) << index;
        ASSERT_TRUE(report.afterOffset) << index << ": " << report.detail;
        EXPECT_EQ(service.failedSignIns(), 0) << index;
        // Camera 11 took the set but kept its clock, so its offset and its UTC0 zone remain and
        // the report says so.
        if (index == 11) {
            EXPECT_EQ(report.outcome, kClockIgnored);
            EXPECT_EQ(report.detail, "offset still +" + std::to_string(*report.afterOffset) + " s");
            EXPECT_EQ(service.clock().timeZone, "UTC0");
            EXPECT_LE(std::llabs(RealOffset(service) - cameras[index].clockOffsetSeconds), 2);
            continue;
        }
        EXPECT_EQ(report.outcome, kClockSet) << index << ": " << report.detail;
        EXPECT_LE(std::llabs(*report.afterOffset), 2) << index;
        EXPECT_EQ(report.detail.rfind("offset now ", 0), 0u) << report.detail;
        EXPECT_LE(std::llabs(RealOffset(service)), 2) << index;
        EXPECT_EQ(service.clock().timeZone, kBerlin);
        EXPECT_TRUE(service.clock().daylightSavings) << "the rule has a daylight-saving period";
        EXPECT_FALSE(service.clock().ntp);
    }
    // Camera 0 started 7200 s ahead, so the time read after the set is earlier than the one read
    // before.
    EXPECT_LT(reports[0].after->utc, reports[0].before->utc) << "set two hours back";
    EXPECT_EQ(log.text().find("right"), std::string::npos) << "no password in the log";
}

TEST(OnvifClock, ARefusedPasswordGetsOneAttemptAndNothingMoreIsSent) {
    for (const ClockSetting& setting : {ThisComputer(), Ntp("10.0.0.1")}) {
        OnvifSimCamera camera = Camera();
        // Three allowed failures keep the camera unlocked after the one refused attempt, so the
        // counters can show nothing more was tried.
        camera.lockAfterFailures = 3;
        camera.clockOffsetSeconds = 600;
        Started device(camera);
        const OnvifClockReport report = device.run(setting, "wrong");
        EXPECT_EQ(report.outcome, kClockRefused);
        EXPECT_EQ(report.detail, "Sender not Authorized");
        EXPECT_TRUE(report.beforeOffset);
        EXPECT_FALSE(report.after) << "no read-back after a refusal";
        EXPECT_EQ(device.service.signedRequests(), 1);
        EXPECT_EQ(device.service.failedSignIns(), 1);
        EXPECT_FALSE(device.service.locked());
        // For the NTP setting too, no server reached the camera.
        EXPECT_EQ(device.service.clock().ntpServer, "");
        // The camera's clock is still 600 s ahead.
        EXPECT_LE(std::llabs(RealOffset(device.service) - 600), 2);
    }
}

TEST(OnvifClock, ACameraTwoHoursOffIsSetToNtpAndReadsBackNearZero) {
    for (const char* server : {"pool.ntp.org", "192.168.1.5"}) {
        OnvifSimCamera camera = Camera();
        camera.clockOffsetSeconds = 7200;
        Started device(camera);
        const OnvifClockReport report = device.run(Ntp(server));
        EXPECT_EQ(report.outcome, kClockSet) << report.detail;
        ASSERT_TRUE(report.after);
        EXPECT_TRUE(report.after->ntp);
        EXPECT_LE(std::llabs(*report.afterOffset), 2);
        EXPECT_LE(std::llabs(*report.beforeOffset - 7200), 2);
        EXPECT_EQ(device.service.clock().ntpServer, server);
        EXPECT_EQ(device.service.signedRequests(), 2) << "SetNTP, then SetSystemDateAndTime";
        EXPECT_EQ(device.service.failedSignIns(), 0);
    }
}

TEST(OnvifClock, AKeptZoneStaysTheCamerasOwnWithItsDaylightFlag) {
    OnvifSimCamera camera = Camera();
    camera.timeZone = "PST8PDT,M3.2.0,M11.1.0";
    camera.clockOffsetSeconds = -90;
    Started device(camera);
    // No zone is sent, so the camera's PST rule stays, and its daylight flag stays false as read
    // before, though the rule has a daylight period.
    const OnvifClockReport report = device.run(ThisComputer(std::nullopt));
    EXPECT_EQ(report.outcome, kClockSet) << report.detail;
    EXPECT_EQ(report.before->timeZone, "PST8PDT,M3.2.0,M11.1.0");
    EXPECT_EQ(device.service.clock().timeZone, "PST8PDT,M3.2.0,M11.1.0");
    EXPECT_FALSE(device.service.clock().daylightSavings) << "as the camera said before";
}

TEST(OnvifClock, AFaultToTheSetIsARefusalWithItsText) {
    Started device(Camera());
    // Europe/Berlin isn't a POSIX rule, so the camera faults and the fault text becomes the
    // report's detail.
    const OnvifClockReport report = device.run(ThisComputer("Europe/Berlin"));
    EXPECT_EQ(report.outcome, kClockRefused);
    EXPECT_EQ(report.detail, "The time zone is not a POSIX rule");
    EXPECT_FALSE(report.after);
}

TEST(OnvifClock, ADriftingClockIsReadOffAndSetBack) {
    std::atomic<std::int64_t> real{UtcSeconds(2026, 12, 13, 12, 0, 0)};
    const auto clock = [&real] { return real.load(); };
    OnvifSimCamera camera = Camera();
    camera.clockOffsetSeconds = 30;
    camera.clockDriftPpm = 100000;  // a tenth of a second each second
    Started device(camera, clock);
    OnvifSessionOptions options;
    // The session reads the same fake clock as the camera, so the offsets come out exact.
    options.utcNow = clock;

    // After 100 s the offset has grown from 30 s by 100 × 0.1 = 10 s to 40 s.
    real += 100;
    // An empty setting only reads the clock.
    const OnvifClockReport read = device.run(ClockSetting{}, "right", options);
    EXPECT_EQ(read.outcome, kClockRead);
    EXPECT_EQ(read.beforeOffset, 40);
    EXPECT_EQ(read.detail, "offset +40 s");
    EXPECT_FALSE(read.afterOffset);
    EXPECT_EQ(device.service.signedRequests(), 0) << "reading needs no sign-in";

    const OnvifClockReport set = device.run(ThisComputer(), "right", options);
    EXPECT_EQ(set.outcome, kClockSet) << set.detail;
    EXPECT_EQ(set.afterOffset, 0);
    EXPECT_EQ(set.detail, "offset now 0 s");
    // Fifty more seconds at a tenth of a second each put the camera 5 s ahead again.
    real += 50;
    EXPECT_EQ(device.service.cameraNow() - real, 5) << "drifting on from where it was set";
}

TEST(OnvifClock, AClockReadBackWithinTenSecondsIsSetAndFurtherOffIsIgnored) {
    const std::int64_t fixed = UtcSeconds(2026, 12, 13, 12, 0, 0);
    const auto clock = [fixed] { return fixed; };
    const struct {
        std::int64_t offset;
        const char* outcome;
    } cases[] = {{10, kClockSet}, {-10, kClockSet}, {11, kClockIgnored}, {-11, kClockIgnored}};
    for (const auto& each : cases) {
        OnvifSimCamera camera = Camera();
        camera.clockOffsetSeconds = each.offset;
        camera.ignoresTimeSet = true;  // the clock stays where it was, whatever is sent
        Started device(camera, clock);
        OnvifSessionOptions options;
        options.utcNow = clock;
        EXPECT_EQ(device.run(ThisComputer(), "right", options).outcome, std::string(each.outcome))
            << each.offset;
    }
}

TEST(OnvifClock, NoServiceIsNoAnswerWithoutAnySignIn) {
    Log log;
    int freePort = 0;
    {
        OnvifDeviceService gone(Camera());
        ASSERT_TRUE(gone.start());
        freePort = gone.port();
    }
    // Both the read-only and the set request must end with no answer and no offset read.
    for (const ClockSetting& setting : {ClockSetting{}, ThisComputer()}) {
        OnvifSession session("http://127.0.0.1:" + std::to_string(freePort) + "/onvif/device_service",
                             {"admin", "right"}, log);
        const OnvifClockReport report = SetOnvifClock(session, setting);
        EXPECT_EQ(report.outcome, kClockNoAnswer);
        EXPECT_EQ(report.detail, "no connection");
        EXPECT_FALSE(report.beforeOffset);
    }
}

}  // namespace
}  // namespace nodequest
