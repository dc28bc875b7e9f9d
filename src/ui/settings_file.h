#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "discovery/delay_time.h"
#include "discovery/relay_box.h"
#include "platform/log.h"
#include "platform/settings_folder.h"
#include "ui/project_filter.h"

namespace nodequest {

// The operator's choices the main window keeps between runs, as the settings file carries them.
struct Settings {
    bool localBroadcast = true;                // "Local Broadcast" on, else "IP Relay"
    std::string relayText{kRelayPlaceholder};  // the relay box text
    bool relayOnFirstEntry = true;             // the relay box shows its first entry, "<Customized>"
    std::string protocol = "TCP";              // the protocol box text
    std::string projectType{kAllProjects};     // the project filter box text
    bool upnpSearch = false;                   // "UPnP Search" ticked
    bool onvifSearch = false;                  // "ONVIF" ticked (remembered, unlike "UPnP Search")
    int sortColumn = 0;                        // the grid's sort column
    std::string userName;                      // remembered sign-in
    std::string password;                      // remembered sign-in, plain in memory
    bool rememberMe = false;
    int languageIndex = 0;  // language box selection; -1 when it has none
    DelayTime delay = DelayTime::kMiddle;
};

inline constexpr std::string_view kSettingsFileName = "setting.xml";
inline constexpr std::string_view kFirstStartRelay = "192.168.0.0";
inline constexpr int kLanguageCount = 5;

// The file's text: one "key value" line per setting in the fixed order, the delay time last; ID and PW read
// "NULL" unless sign-in is remembered, the password then Base64-encoded. A value that would not read back
// as written (empty, spaces, "NULL", a key's name, over 63 characters) is quoted (ui/settings_words.h).
std::string SettingsText(const Settings& settings);

// Reads the file's words into the settings: a known key takes the next value, other words are skipped.
// Bare words are at most 63 characters; a longer run of characters is read as several words. A bare value
// that is itself a key is an empty value of an older file: the key gets an empty value and the word is
// read as the next key. Logs "MultiLan[%d]".
void ReadSettingsText(std::string_view text, Settings& settings, Log& log);

// Start-up reading. A missing folder is the first start: it is created and a file of defaults written
// (relay "192.168.0.0", sign-in not remembered), and the relay box then starts on its first entry.
// Afterwards the project filter is back on "ALL" whatever the file held, and a protocol the protocol box
// does not list becomes "TCP".
void InitCfg(const std::filesystem::path& folder, Settings& settings, Log& log);

// Writes the file whole: to a temporary file beside it, readable and writable by its owner only, then
// renamed over the old one, so a crash never leaves a half-written file. False when it could not be written.
bool SetCfg(const std::filesystem::path& folder, const Settings& settings);

}  // namespace nodequest
