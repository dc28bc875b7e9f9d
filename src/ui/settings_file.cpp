#include "ui/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "discovery/packet_codec.h"

namespace nodequest {
namespace {

constexpr std::size_t kMaxWordLength = 63;
constexpr std::string_view kNull = "NULL";
constexpr std::string_view kAvailable = "Available";
constexpr std::string_view kDisable = "Disable";
constexpr std::string_view kBroadcast = "Broadcast";
constexpr std::string_view kCustomized = "<Customized>";
constexpr std::string_view kKeys[] = {"SearchMethod", "IpRelay", "Protocol", "ProjectType", "UPnPSearch",
                                      "CustomSort",   "ID",      "PW",       "RememberMe",  "MultiLan"};
constexpr std::string_view kSortNames[] = {"MODEL", "PROJ", "NAME", "IP", "PORT", "NETMASK", "MAC"};

// Hands out the text's words as repeated "%63s" reads would.
class WordReader {
  public:
    explicit WordReader(std::string_view text) : m_text(text) {}

    std::optional<std::string_view> next() {
        constexpr std::string_view kWhite = " \t\n\v\f\r";
        const std::size_t start = m_text.find_first_not_of(kWhite);
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        const auto word = m_text.substr(start, kMaxWordLength);
        const std::size_t length = std::min(word.find_first_of(kWhite), word.size());
        m_text.remove_prefix(start + length);
        return word.substr(0, length);
    }

  private:
    std::string_view m_text;
};

std::string sortName(int column) {
    return column >= 0 && column < static_cast<int>(std::size(kSortNames)) ? std::string(kSortNames[column])
                                                                           : std::string(kSortNames[0]);
}

void applySortColumn(std::string_view value, Settings& settings) {
    for (std::size_t column = 0; column < std::size(kSortNames); ++column) {
        if (value == kSortNames[column]) {
            settings.sortColumn = static_cast<int>(column);
        }
    }
}

std::string decodePassword(std::string_view base64) {
    std::string plain(base64.size(), '\0');
    const std::size_t length =
        DecodeBase64(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size(), base64);
    plain.resize(std::min(length, plain.size()));
    return plain.substr(0, plain.find('\0'));
}

void applyLanguage(std::string_view value, Settings& settings, Log& log) {
    const int index = std::atoi(std::string(value).c_str());
    log.printf("MultiLan[%d]\n", index);
    settings.languageIndex = index < 0 ? 0 : index < kLanguageCount ? index : -1;
}

bool isSettingKey(std::string_view word) {
    return std::find(std::begin(kKeys), std::end(kKeys), word) != std::end(kKeys);
}

void applySetting(std::string_view key, std::string_view value, Settings& settings, Log& log) {
    if (key == "SearchMethod") {
        settings.localBroadcast = value == kBroadcast;
    } else if (key == "IpRelay") {
        settings.relayText = value == "Protocol" ? std::string(kCustomized) : std::string(value);
        settings.relayOnFirstEntry = settings.relayText == kCustomized;
    } else if (key == "Protocol") {
        settings.protocol = "TCP";
    } else if (key == "ProjectType") {
        settings.projectType = "ALL";
    } else if (key == "UPnPSearch") {
        settings.upnpSearch = false;
    } else if (key == "CustomSort") {
        applySortColumn(value, settings);
    } else if (key == "ID") {
        settings.userName = value == kNull ? std::string() : std::string(value);
    } else if (key == "PW") {
        settings.password = value == kNull ? std::string() : decodePassword(value);
    } else if (key == "RememberMe") {
        settings.rememberMe = value == kAvailable;
    } else if (key == "MultiLan") {
        applyLanguage(value, settings, log);
    }
}

// What start-up does after reading, whatever the file held.
void resetBoxes(Settings& settings) {
    settings.projectType = "ALL";
    settings.protocol = "TCP";
    settings.relayOnFirstEntry = true;
    settings.relayText = std::string(kCustomized);
}

// The file is a few hundred bytes; anything past the first megabytes is damage and left unread.
std::string readSettingsFile(const std::filesystem::path& path) {
    constexpr std::size_t kReadLimit = 16 * 1024 * 1024;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(std::min<std::uintmax_t>(size, kReadLimit), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::string SettingsText(const Settings& settings) {
    const bool remember = settings.rememberMe;
    std::string text;
    const auto line = [&text](std::string_view key, std::string_view value) {
        text.append(key).append(" ").append(value).append("\n");
    };
    line("SearchMethod", settings.localBroadcast ? kBroadcast : "IpRelay");
    line("IpRelay", settings.relayOnFirstEntry ? kCustomized : std::string_view(settings.relayText));
    line("IpRelay", settings.relayText);
    line("Protocol", settings.protocol);
    line("ProjectType", settings.projectType);
    line("UPnPSearch", settings.upnpSearch ? kAvailable : kDisable);
    line("CustomSort", sortName(settings.sortColumn));
    line("ID", remember ? std::string_view(settings.userName) : kNull);
    line("PW", remember ? EncodeBase64(settings.password) : std::string(kNull));
    line("RememberMe", remember ? kAvailable : kDisable);
    line("MultiLan", std::to_string(settings.languageIndex));
    return text;
}

void ReadSettingsText(std::string_view text, Settings& settings, Log& log) {
    WordReader reader(text);
    while (const auto key = reader.next()) {
        if (!isSettingKey(*key)) {
            continue;
        }
        const auto value = reader.next();
        if (!value.has_value()) {
            return;
        }
        applySetting(*key, *value, settings, log);
    }
}

std::filesystem::path SettingsFolder(const std::function<const char*(const char*)>& environment) {
    const auto nonEmpty = [&environment](const char* name) {
        const char* value = environment(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    if (const char* appData = nonEmpty("APPDATA")) {
        return std::filesystem::path(appData) / "Nodequest";
    }
    if (const char* config = nonEmpty("XDG_CONFIG_HOME")) {
        return std::filesystem::path(config) / "Nodequest";
    }
    const char* home = nonEmpty("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "Nodequest";
}

void InitCfg(const std::filesystem::path& folder, Settings& settings, Log& log) {
    settings.languageIndex = 0;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        settings.relayText = std::string(kFirstStartRelay);
        settings.relayOnFirstEntry = false;
        settings.rememberMe = false;
        SetCfg(folder, settings);
    } else {
        ReadSettingsText(readSettingsFile(folder / kSettingsFileName), settings, log);
    }
    resetBoxes(settings);
}

bool SetCfg(const std::filesystem::path& folder, const Settings& settings) {
    const auto path = folder / kSettingsFileName;
    auto temporary = path;
    temporary += ".XXXXXX";
    std::string pattern = temporary.string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        return false;
    }
    const bool written = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 &&
                         writeAll(descriptor, SettingsText(settings)) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || std::rename(pattern.c_str(), path.c_str()) != 0) {
        std::remove(pattern.c_str());
        return false;
    }
    return true;
}

}  // namespace nodequest
