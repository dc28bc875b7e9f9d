#include "ui/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "discovery/packet_codec.h"

namespace nodequest {
namespace {

constexpr std::size_t kMaxWordLength = 63;
constexpr std::string_view kNull = "NULL";
constexpr std::string_view kAvailable = "Available";
constexpr std::string_view kDisable = "Disable";
constexpr std::string_view kBroadcast = "Broadcast";
constexpr std::string_view kCustomized = "<Customized>";
constexpr std::string_view kSortNames[] = {"MODEL", "PROJ", "NAME", "IP", "PORT", "NETMASK", "MAC"};

// Splits the text as repeated "%63s" reads would.
std::vector<std::string_view> words(std::string_view text) {
    constexpr std::string_view kWhite = " \t\n\v\f\r";
    std::vector<std::string_view> result;
    std::size_t position = text.find_first_not_of(kWhite);
    while (position != std::string_view::npos) {
        const auto word = text.substr(position, kMaxWordLength);
        const std::size_t length = std::min(word.find_first_of(kWhite), word.size());
        result.push_back(word.substr(0, length));
        position = text.find_first_not_of(kWhite, position + length);
    }
    return result;
}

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

// Applies one known key; false when the key is not one of the file's keys.
bool applySetting(std::string_view key, std::string_view value, Settings& settings, Log& log) {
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
    } else {
        return false;
    }
    return true;
}

// What start-up does after reading, whatever the file held.
void resetBoxes(Settings& settings) {
    settings.projectType = "ALL";
    settings.protocol = "TCP";
    settings.relayOnFirstEntry = true;
    settings.relayText = std::string(kCustomized);
}

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    const auto all = words(text);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + 1 < all.size() && applySetting(all[i], all[i + 1], settings, log)) {
            ++i;
        }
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
        ReadSettingsText(readWholeFile(folder / kSettingsFileName), settings, log);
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
