// A real web server judges our authentication: lighttpd's mod_auth in Digest mode (MD5, qop auth)
// guards a CGI that prints the firmware line.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/md5.h"
#include "deviceops/device_commands.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

std::string findLighttpd() {
    for (const char* candidate : {"/usr/sbin/lighttpd", "/usr/bin/lighttpd", "/usr/local/sbin/lighttpd"}) {
        if (::access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(local);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    ::close(fd);
    return ntohs(local.sin_port);
}

bool accepting(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) == 0;
    ::close(fd);
    return connected;
}

class LighttpdDigestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string binary = findLighttpd();
        if (binary.empty()) {
            GTEST_SKIP() << "lighttpd is not installed (scripts/setup installs it)";
        }
        m_root = fs::temp_directory_path() / ("nodequest_lighttpd_" + std::to_string(::getpid()));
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
        m_server = ::fork();
        if (m_server == 0) {
            ::execl(binary.c_str(), binary.c_str(), "-D", "-f", config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int tries = 0; tries < 100 && !accepting(m_port); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(accepting(m_port)) << "lighttpd did not start";
    }

    void TearDown() override {
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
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
    pid_t m_server = -1;
    Log m_log;
};

TEST_F(LighttpdDigestTest, FirmwareVersionThroughBasicThenDigest) {
    EXPECT_EQ(QueryFirmwareVersion(link("9317")), "V8.8.8\r");
    EXPECT_EQ(QueryFirmwareVersion(link("wrong")), "Unauthorized");
}

}  // namespace
}  // namespace nodequest
