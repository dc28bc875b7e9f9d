// A real web server judges our authentication: lighttpd's mod_auth in Digest mode (MD5, qop auth)
// guards a CGI that prints the firmware line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "common/md5.h"
#include "deviceops/device_commands.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "support/run_command.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

std::string findLighttpd() {
    for (const char* candidate : {"/usr/sbin/lighttpd", "/usr/bin/lighttpd", "/usr/local/sbin/lighttpd"}) {
        if (fs::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

const std::uint32_t kLoopback = *ParseDottedAddress("127.0.0.1");

int freeLoopbackPort() {
    return LocalPort(BindSocket(kStreamSocket, kLoopback, 0));
}

bool accepting(int port) {
    return SocketHandle::OpenStream().connect(kLoopback, port, std::chrono::milliseconds(1000)) == 0;
}

class LighttpdDigestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = test::MissingAbility(test::Ability::kLighttpd); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        const std::string binary = findLighttpd();
        if (binary.empty()) {
            GTEST_SKIP() << "lighttpd is not installed (scripts/setup installs it)";
        }
        m_root = fs::temp_directory_path() / ("nodequest_lighttpd_" + std::to_string(test::ProcessNumber()));
        fs::create_directories(m_root / "www/cgi-bin/admin");
        const fs::path cgi = m_root / "www/cgi-bin/admin/param.cgi";
        std::ofstream(cgi) << "#!/bin/sh\nprintf 'Content-Type: text/plain\\r\\n\\r\\n"
                              "root.Properties.Firmware.Version=V8.8.8\\r\\n'\n";
        fs::permissions(cgi, fs::perms::owner_all);
        std::ofstream(m_root / "htdigest") << "Admin:Nodequest:" << Md5Hex("Admin:Nodequest:9317") << "\n";
        m_port = freeLoopbackPort();
        const fs::path config = m_root / "lighttpd.conf";
        // Keep-alive off: the devices close each connection after answering, and so does this server.
        std::ofstream(config) << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_cgi\")\n"
                              << "server.document-root = \"" << (m_root / "www").string() << "\"\n"
                              << "server.bind = \"127.0.0.1\"\nserver.port = " << m_port << "\n"
                              << "server.errorlog = \"" << (m_root / "error.log").string() << "\"\n"
                              << "server.max-keep-alive-requests = 0\n"
                              << "cgi.assign = (\".cgi\" => \"\")\n"
                              << "auth.backend = \"htdigest\"\n"
                              << "auth.backend.htdigest.userfile = \"" << (m_root / "htdigest").string()
                              << "\"\n"
                              << "auth.require = (\"/cgi-bin/\" => (\"method\" => \"digest\", \"realm\" => "
                                 "\"Nodequest\", \"require\" => \"valid-user\", \"algorithm\" => \"MD5\"))\n";
        m_server = std::make_unique<test::BackgroundProgram>(
            std::vector<std::string>{binary, "-D", "-f", config.string()});
        for (int tries = 0; tries < 100 && !accepting(m_port); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(accepting(m_port)) << "lighttpd did not start";
    }

    void TearDown() override {
        m_server.reset();
        if (!m_root.empty()) {
            fs::remove_all(m_root);
        }
    }

    DeviceLink link(const std::string& password) {
        return DeviceLink{"127.0.0.1", std::to_string(m_port), "Admin",
                          password,    CommandWorkerForm(),    &m_log};
    }

    fs::path m_root;
    int m_port = 0;
    std::unique_ptr<test::BackgroundProgram> m_server;
    Log m_log;
};

TEST_F(LighttpdDigestTest, FirmwareVersionThroughBasicThenDigest) {
    EXPECT_EQ(QueryFirmwareVersion(link("9317")), "V8.8.8\r");
    EXPECT_EQ(QueryFirmwareVersion(link("wrong")), "Unauthorized");
}

}  // namespace
}  // namespace nodequest
