#include "ui/settings_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "common/base64.h"
#include "discovery/relay_box.h"
#include "discovery/search_method.h"
#include "platform/replacement_file.h"
#include "ui/settings_words.h"

namespace nodequest {
namespace {

constexpr std::string_view kNull = "NULL";
constexpr std::string_view kAvailable = "Available";
constexpr std::string_view kDisable = "Disable";
constexpr std::string_view kBroadcast = "Broadcast";
constexpr std::string_view kKeys[] = {"SearchMethod", "IpRelay",    "Protocol",  "ProjectType",
                                      "UPnPSearch",   "CustomSort", "ID",        "PW",
                                      "RememberMe",   "MultiLan",   "DelayTime", "OnvifSearch"};
constexpr std::string_view kSortNames[] = {"MODEL", "PROJ", "NAME", "IP", "PORT", "NETMASK", "MAC"};
// Indexed by DelayTime; language-independent, unlike the delay button's caption.
constexpr std::string_view kDelayNames[] = {"Short", "Middle", "Long"};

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

void applyDelay(std::string_view value, Settings& settings) {
    for (std::size_t delay = 0; delay < std::size(kDelayNames); ++delay) {
        if (value == kDelayNames[delay]) {
            settings.delay = static_cast<DelayTime>(delay);
        }
    }
}

// A quoted value is taken as it stands; only a bare word can be the "NULL" of an unremembered sign-in or
// the missing value (empty and unquoted) of an older file.
void applySetting(std::string_view key, const SettingValue& value, Settings& settings, Log& log) {
    const bool isNull = !value.quoted && value.text == kNull;
    if (key == "SearchMethod") {
        settings.localBroadcast = value.text == kBroadcast;
    } else if (key == "IpRelay") {
        const bool missing = !value.quoted && value.text.empty();
        settings.relayText = missing ? std::string(kRelayPlaceholder) : value.text;
        settings.relayOnFirstEntry = settings.relayText == kRelayPlaceholder;
    } else if (key == "Protocol") {
        settings.protocol = value.text;
    } else if (key == "ProjectType") {
        settings.projectType = kAllProjects;
    } else if (key == "UPnPSearch") {
        settings.upnpSearch = false;
    } else if (key == "CustomSort") {
        applySortColumn(value.text, settings);
    } else if (key == "ID") {
        settings.userName = isNull ? std::string() : value.text;
    } else if (key == "PW") {
        settings.password = isNull ? std::string() : decodePassword(value.text);
    } else if (key == "RememberMe") {
        settings.rememberMe = value.text == kAvailable;
    } else if (key == "MultiLan") {
        applyLanguage(value.text, settings, log);
    } else if (key == "DelayTime") {
        applyDelay(value.text, settings);
    } else if (key == "OnvifSearch") {
        settings.onvifSearch = value.text == kAvailable;
    }
}

// An older file wrote an empty value as nothing at all, so the word after the key is the next key; only
// "IpRelay" is both a key and a value, the relay search method's name.
bool isMissingValue(std::string_view key, const SettingValue& value) {
    return !value.quoted && isSettingKey(value.text) && !(key == "SearchMethod" && value.text == "IpRelay");
}

// A bare word that would read back as something else goes into quotes.
std::string valueText(std::string_view value) {
    return IsPlainWord(value) && value != kNull && !isSettingKey(value) ? std::string(value)
                                                                        : QuotedValue(value);
}

std::string knownProtocol(const std::string& protocol) {
    const auto known = std::find(std::begin(kRelayProtocols), std::end(kRelayProtocols), protocol);
    return known != std::end(kRelayProtocols) ? protocol : std::string(kRelayProtocols[0]);
}

// What start-up does after reading: the project filter starts on "ALL" whatever the file held, the
// protocol box on one of its entries.
void resetBoxes(Settings& settings) {
    settings.projectType = kAllProjects;
    settings.protocol = knownProtocol(settings.protocol);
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

}  // namespace

std::string SettingsText(const Settings& settings) {
    const bool remember = settings.rememberMe;
    std::string text;
    // Words the format itself uses are written bare; the operator's texts so that they read back as typed.
    const auto word = [&text](std::string_view key, std::string_view value) {
        text.append(key).append(" ").append(value).append("\n");
    };
    const auto value = [&word](std::string_view key, std::string_view value) { word(key, valueText(value)); };
    word("SearchMethod", settings.localBroadcast ? kBroadcast : "IpRelay");
    value("IpRelay", settings.relayOnFirstEntry ? kRelayPlaceholder : std::string_view(settings.relayText));
    value("IpRelay", settings.relayText);
    value("Protocol", settings.protocol);
    value("ProjectType", settings.projectType);
    word("UPnPSearch", settings.upnpSearch ? kAvailable : kDisable);
    word("CustomSort", sortName(settings.sortColumn));
    if (remember) {
        value("ID", settings.userName);
        value("PW", EncodeBase64(settings.password));
    } else {
        word("ID", kNull);
        word("PW", kNull);
    }
    word("RememberMe", remember ? kAvailable : kDisable);
    word("MultiLan", std::to_string(settings.languageIndex));
    word("DelayTime", kDelayNames[static_cast<std::size_t>(settings.delay)]);
    if (settings.onvifSearch) {  // written only when ticked, so files stay as they were for everyone else
        word("OnvifSearch", kAvailable);
    }
    return text;
}

void ReadSettingsText(std::string_view text, Settings& settings, Log& log) {
    SettingsWordReader reader(text);
    std::optional<std::string_view> key = reader.nextWord();
    std::string carriedKey;
    while (key.has_value()) {
        if (!isSettingKey(*key)) {
            key = reader.nextWord();
            continue;
        }
        const std::optional<SettingValue> value = reader.nextValue();
        if (!value.has_value()) {
            return;
        }
        if (isMissingValue(*key, *value)) {
            applySetting(*key, SettingValue{}, settings, log);
            carriedKey = value->text;
            key = carriedKey;
            continue;
        }
        applySetting(*key, *value, settings, log);
        key = reader.nextWord();
    }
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
        settings.relayText = std::string(kRelayPlaceholder);
        settings.relayOnFirstEntry = true;
    } else {
        ReadSettingsText(readSettingsFile(folder / kSettingsFileName), settings, log);
    }
    resetBoxes(settings);
}

// The file may hold a remembered password: readable by its owner only.
bool SetCfg(const std::filesystem::path& folder, const Settings& settings) {
    ReplacementFile file(folder / kSettingsFileName, kOwnerReadWrite);
    file.write(SettingsText(settings));
    return file.commit();
}

}  // namespace nodequest
