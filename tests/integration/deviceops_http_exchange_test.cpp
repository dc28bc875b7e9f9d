#include "deviceops/http_exchange.h"

#include <gtest/gtest.h>

#include <chrono>

#include "integration/cgi_fleet.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;
using sim::CgiDeviceConfig;
using testing_support::CgiFleet;

constexpr const char* kGet = "GET /page HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct ConnectCase {
    const char* name;
    ExchangeForm (*form)();
    std::size_t attempts;
    double minimumSeconds;
};

class ConnectAttemptsTest : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectAttemptsTest, GivesUpAfterItsAttemptsWithoutSending) {
    CgiFleet fleet;
    CgiDeviceConfig refusing;
    refusing.refuseConnections = true;
    auto& device = fleet.add(refusing);
    const auto start = Clock::now();
    const auto result =
        HttpExchange(GetParam().form(), "127.0.0.1", std::to_string(device.port()), kGet, {}, fleet.log());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.outcome.code, 0);
    EXPECT_TRUE(result.reply.empty());
    std::size_t attempts = 0;
    for (const auto& entry : fleet.log().entries()) {
        attempts += entry.find("] Socket:") != std::string::npos;
    }
    EXPECT_EQ(attempts, GetParam().attempts);
    EXPECT_GE(seconds, GetParam().minimumSeconds);
    EXPECT_LT(seconds, GetParam().minimumSeconds + 0.4);
}

INSTANTIATE_TEST_SUITE_P(Forms, ConnectAttemptsTest,
                         ::testing::Values(ConnectCase{"CommandWorker", CommandWorkerForm, 6, 0.5},
                                           ConnectCase{"ApiWorker", ApiWorkerForm, 1, 0.0},
                                           ConnectCase{"UploadEngine", UploadEngineForm, 1, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SendCase {
    const char* name;
    ExchangeForm (*form)();
    const char* expiredText;
};

class SendGiveUpTest : public ::testing::TestWithParam<SendCase> {};

// A device that stops reading: the send gives up after its count of waits (shortened here).
TEST_P(SendGiveUpTest, ReportsTheFormsText) {
    CgiFleet fleet;
    CgiDeviceConfig silent;
    silent.silent = true;
    auto& device = fleet.add(silent);
    ExchangeForm form = GetParam().form();
    form.wait = std::chrono::milliseconds(10);
    const std::string body(64u * 1024u * 1024u, 'b');
    const auto result =
        HttpExchange(form, "127.0.0.1", std::to_string(device.port()), kGet, body, fleet.log());
    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(fleet.log().contains(std::string("Ip[127.0.0.1] ") + GetParam().expiredText));
}

INSTANTIATE_TEST_SUITE_P(Forms, SendGiveUpTest,
                         ::testing::Values(SendCase{"CommandWorker", CommandWorkerForm,
                                                    "Retry failed, upload expired"},
                                           SendCase{"ApiWorker", ApiWorkerForm, "Retry failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpExchange, ReplyIsCappedAndEachChunkEndsAtItsFirstZeroByte) {
    CgiFleet fleet;
    CgiDeviceConfig config;
    config.auth = sim::CgiAuthMode::Basic;
    config.pages["/big"] = std::string(200000, 'x');
    config.pages["/zero"] = std::string("before\0after", 12);
    auto& device = fleet.add(config);
    ExchangeForm form = CommandWorkerForm();
    form.replyCap = 50000;
    const std::string port = std::to_string(device.port());
    const std::string basic = "Authorization: Basic QWRtaW46OTMxNw==\r\n\r\n";
    const auto big = HttpExchange(form, "127.0.0.1", port, "GET /big HTTP/1.1\r\n" + basic, {}, fleet.log());
    EXPECT_EQ(big.reply.size(), 50000u);
    const auto zero =
        HttpExchange(form, "127.0.0.1", port, "GET /zero HTTP/1.1\r\n" + basic, {}, fleet.log());
    EXPECT_TRUE(zero.reply.ends_with("before")) << zero.reply;
    EXPECT_EQ(zero.outcome.code, 1);  // "200 OK"
}

}  // namespace
}  // namespace nodequest
