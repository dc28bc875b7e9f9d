// A camera's picture through its media service, from simulated ONVIF cameras and hostile peers on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "deviceops/onvif_snapshot.h"
#include "deviceops/snapshot_download.h"
#include "sim/fault_peer.h"
#include "sim/onvif_device_service.h"
#include "sim/onvif_fleet.h"

namespace nodequest {
namespace {

using sim::OnvifDeviceService;
using sim::OnvifSimCamera;

// The camera's clock runs an hour behind this computer, so signed requests must use the camera's
// time.
OnvifSimCamera Camera() {
    OnvifSimCamera camera;
    camera.address = "127.0.0.1";
    camera.password = "right";
    camera.clockOffsetSeconds = -3600;  // signed with the camera's clock, not this computer's
    return camera;
}

struct Started {
    // EXPECT rather than ASSERT, because a constructor cannot return early from the test.
    explicit Started(const OnvifSimCamera& camera) : service(camera) { EXPECT_TRUE(service.start()); }
    OnvifSnapshot fetch(const std::string& password = "right") {
        return FetchOnvifSnapshot(service.serviceUrl(), {"admin", password}, log);
    }
    OnvifDeviceService service;
    Log log;
};

// True for more than four bytes that begin with FF D8 and end with FF D9.
bool IsJpeg(const std::string& bytes) {
    return bytes.size() > 4 && bytes.rfind("\xFF\xD8", 0) == 0 &&
           bytes.substr(bytes.size() - 2) == "\xFF\xD9";
}

// The cases cover token plus Basic sign-in, Digest only, and a camera without GetCapabilities.
TEST(OnvifSnapshot, EachSignInFormAndServiceListGivesTheCamerasPicture) {
    const struct {
        const char* name;
        bool digestOnly;
        bool dropsCapabilities;
    } cases[] = {
        {"token and Basic", false, false}, {"Digest", true, false}, {"no GetCapabilities", false, true}};
    for (const auto& item : cases) {
        OnvifSimCamera camera = Camera();
        camera.digestOnly = item.digestOnly;
        camera.dropsCapabilities = item.dropsCapabilities;
        Started device(camera);
        const OnvifSnapshot snapshot = device.fetch();
        EXPECT_EQ(snapshot.error, "") << item.name;
        EXPECT_TRUE(IsJpeg(snapshot.jpeg)) << item.name;
        EXPECT_EQ(snapshot.snapshotUri,
                  "http://127.0.0.1:" + std::to_string(device.service.port()) + "/onvif/snapshot.jpg");
        // No path reaches the picture by way of a refused sign-in.
        EXPECT_EQ(device.service.failedSignIns(), 0) << item.name;
    }
}

TEST(OnvifSnapshot, TwoCamerasServeDifferentPictures) {
    OnvifSimCamera other = Camera();
    other.mac = "00:40:8C:00:00:02";
    Started first(Camera());
    Started second(other);
    // A different MAC makes the simulated camera serve a different picture.
    EXPECT_NE(first.fetch().jpeg, second.fetch().jpeg);
}

TEST(OnvifSnapshot, ABrokenPictureGivesItsReason) {
    const struct {
        const char* fault;
        const char* error;
    } cases[] = {{"html", "not a JPEG: starts with <html><b"}, {"truncated", "cut short after "}};
    for (const auto& item : cases) {
        OnvifSimCamera camera = Camera();
        camera.brokenSnapshot = item.fault;
        Started device(camera);
        const OnvifSnapshot snapshot = device.fetch();
        // Only the start of each error is fixed; the truncated case continues with the byte count.
        EXPECT_EQ(snapshot.error.rfind(item.error, 0), 0u) << snapshot.error;
        EXPECT_TRUE(snapshot.jpeg.empty());
    }
}

TEST(OnvifSnapshot, AWrongPasswordIsTriedOnceAndStopsTheCamera) {
    // Runs once with Basic sign-in and once with Digest only.
    for (const bool digestOnly : {false, true}) {
        OnvifSimCamera camera = Camera();
        camera.digestOnly = digestOnly;
        Started device(camera);
        const OnvifSnapshot snapshot = device.fetch("wrong");
        EXPECT_EQ(snapshot.error, "refused: Sender not Authorized");
        EXPECT_EQ(device.service.failedSignIns(), 1) << "digest " << digestOnly;
        // A Digest camera counts the unsigned first try that fetched its challenge, too.
        EXPECT_EQ(device.service.signedRequests(), digestOnly ? 2 : 1) << "no signed call after the refusal";
    }
}

TEST(OnvifSnapshot, APictureThatRefusesTheCredentialsSaysSo) {
    // The media service takes the token; the picture's own sign-in (Basic) is refused.
    Started picture(Camera());
    OnvifSimCamera camera = Camera();
    camera.snapshotUri = "http://127.0.0.1:" + std::to_string(picture.service.port()) + "/onvif/snapshot.jpg";
    camera.password = "other";
    Started device(camera);
    // The token is accepted by the media service, but Basic sign-in with "other" at the picture's
    // address is refused.
    const OnvifSnapshot snapshot = device.fetch("other");
    EXPECT_EQ(snapshot.error, "refused: HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(picture.service.failedSignIns(), 1);
}

TEST(OnvifSnapshot, NoServiceAtTheAddressIsNoAnswer) {
    Log log;
    int freePort = 0;
    {
        // The service closes at the end of this scope, so nothing listens on freePort afterwards.
        OnvifDeviceService gone(Camera());
        ASSERT_TRUE(gone.start());
        freePort = gone.port();
    }
    const OnvifSnapshot snapshot = FetchOnvifSnapshot(
        "http://127.0.0.1:" + std::to_string(freePort) + "/onvif/device_service", {"admin", "right"}, log);
    EXPECT_EQ(snapshot.error, "no answer: no connection");
}

TEST(OnvifSnapshot, APictureAddressThatCannotBeFetchedGivesItsReason) {
    // The peer answers with a JPEG header and then keeps sending bytes, to test the 8 MiB cap.
    sim::FaultPeer flood(
        {"127.0.0.1", 0, sim::PeerFault::kFlood,
         "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n\xFF\xD8"});
    ASSERT_TRUE(flood.start());
    const std::string floodUri = "http://127.0.0.1:" + std::to_string(flood.port()) + "/big.jpg";
    const struct {
        std::string uri;  // "{port}": the camera's own port
        const char* error;
    } cases[] = {
        {floodUri, "larger than 8 MiB"},
        {"http://127.0.0.1:{port}/no/such.jpg", "HTTP error: HTTP/1.1 404 Not Found"},
        {"rtsp://127.0.0.1/snapshot", "not an http address of an IPv4 host: rtsp://"},
        {"https://127.0.0.1/snapshot.jpg", "not an http address of an IPv4 host: https://"},
    };
    for (const auto& item : cases) {
        OnvifSimCamera camera = Camera();
        Started device(camera);
        std::string uri = item.uri;
        // Replaces the six characters of "{port}" with the camera's port.
        if (const std::size_t at = uri.find("{port}"); at != std::string::npos) {
            uri.replace(at, 6, std::to_string(device.service.port()));
        }
        const JpegDownload download =
            DownloadJpeg(uri, {"admin", "right"}, device.log, OnvifSessionOptions().form);
        EXPECT_EQ(download.error.rfind(item.error, 0), 0u) << item.uri << ": " << download.error;
        EXPECT_TRUE(download.jpeg.empty());
    }
    // The peer sent far less than 100 MiB, so reading stopped near the cap.
    EXPECT_LT(flood.bytesSent(), 100u * 1024u * 1024u) << "the reading stopped at the cap";
}

// The snapshot address points at another camera's service, and its picture is fetched from there.
TEST(OnvifSnapshot, ThePictureOnAnotherHostIsFetchedThroughTheCamerasAddress) {
    Started picture(Camera());
    OnvifSimCamera camera = Camera();
    camera.snapshotUri = "http://127.0.0.1:" + std::to_string(picture.service.port()) + "/onvif/snapshot.jpg";
    Started device(camera);
    const OnvifSnapshot snapshot = device.fetch();
    EXPECT_EQ(snapshot.error, "");
    EXPECT_EQ(snapshot.jpeg, picture.fetch().jpeg);
}

// Nine cameras with the one at index 4 broken. Each result's snapshotUri holds its camera's port,
// which shows results come back in the same order as urls.
TEST(OnvifSnapshot, ManyCamerasAreFetchedInTheirOrder) {
    std::vector<std::unique_ptr<OnvifDeviceService>> services;
    std::vector<std::string> urls;
    for (int index = 0; index < 9; ++index) {
        OnvifSimCamera camera = Camera();
        camera.mac = "00:40:8C:00:00:" + std::to_string(10 + index);
        camera.brokenSnapshot = index == 4 ? "html" : "";
        services.push_back(std::make_unique<OnvifDeviceService>(camera));
        ASSERT_TRUE(services.back()->start());
        urls.push_back(services.back()->serviceUrl());
    }
    Log log;
    const std::vector<OnvifSnapshot> snapshots = FetchOnvifSnapshots(urls, {"admin", "right"}, log);
    ASSERT_EQ(snapshots.size(), urls.size());
    for (std::size_t index = 0; index < urls.size(); ++index) {
        EXPECT_EQ(snapshots[index].error.empty(), index != 4) << index << ": " << snapshots[index].error;
        EXPECT_NE(snapshots[index].snapshotUri.find(std::to_string(services[index]->port())),
                  std::string::npos);
    }
}

// The same camera object is read three times. The second read shows that absent keys reset to
// defaults rather than keep earlier values, and the third that a boolean brokenSnapshot is
// rejected.
TEST(OnvifSnapshot, TheFleetFileSetsThePictureOptionsAndOlderEntriesKeepTheDefaults) {
    OnvifSimCamera camera;
    std::string error;
    ASSERT_TRUE(
        sim::ReadOnvifCamera(nlohmann::json::parse(R"({"address": "10.0.0.7", "brokenSnapshot": "html",
        "snapshotUri": "http://10.0.0.8/pic.jpg", "dropsCapabilities": true})"),
                             camera, error))
        << error;
    EXPECT_EQ(camera.brokenSnapshot, "html");
    EXPECT_EQ(camera.snapshotUri, "http://10.0.0.8/pic.jpg");
    EXPECT_TRUE(camera.dropsCapabilities);
    ASSERT_TRUE(sim::ReadOnvifCamera(nlohmann::json::parse(R"({"address": "10.0.0.8"})"), camera, error));
    EXPECT_EQ(camera.brokenSnapshot, "");
    EXPECT_EQ(camera.snapshotUri, "");
    EXPECT_FALSE(camera.dropsCapabilities);
    EXPECT_FALSE(sim::ReadOnvifCamera(
        nlohmann::json::parse(R"({"address": "10.0.0.9", "brokenSnapshot": true})"), camera, error));
}

}  // namespace
}  // namespace nodequest
