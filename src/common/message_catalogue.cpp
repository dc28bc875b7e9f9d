/*
 * Holds the program's texts in fixed tables indexed by CatalogueTable and numeric key. The
 * constructor first writes the English defaults, Message texts by explicit key and ItemString
 * texts by position. fill then overwrites entries from one language's [ErrorMessage], [Message]
 * and [ItemString] sections, turning each key into a number and expanding escapes. Because fill
 * clears nothing, keys a language lacks keep their earlier text. LookupIn wraps a catalogue in a
 * callable that looks texts up by CatalogueEntry.
 */
#include "common/message_catalogue.h"

#include <charconv>
#include <utility>

namespace nodequest {
namespace {

// Keys are explicit and sparse: keys 2 to 10 get no default from this list.
const std::pair<int, const char*> kMessageDefaults[] = {
    {0, "Username or password Error."},
    {1, "ID is required."},
    {11, "Searching UPnP Devices! Please wait."},
    {12, "FW ver. is too old to upload module.bin / switch.bin / main.bin."},
    {13, "File Error."},
    {14,
     "Camera(s) will require 5~10 mins to reboot if upgrade process has been completed successfully. Do not "
     "unplug the power during the process, it may cause damage."},
    {15, "Could not allocate memory."},
    {16, "Invalid file!"},
    {17,
     "DHCP will automatically allocate available IP addresses and apply them to all devices displayed in the "
     "grid table."},
    {18, "Please click OK to contiue or CANCEL to terminate this process."},
    {19, "Please check to see if there are still blanks need to be filled."},
    {20, "Has IP address conflict, please check."},
    {21, "IP address conflict"},
    {22, "Factory default need to wait a few seconds to reboot system."},
    {23, "Command can not be null."},
    {24, "Here supports only one %d."},
    {25, "Please insert a number to replace %d"},
    {26, "Number is too small to send cmd."},
    {27, "Please check username & password."},
    {28, "Control package Error."},
    {29, "Please check setting."},
    {30, "Control package sent."},
    {31, "Please try to re-search the device after one minute."},
    {32, "Failed to send the control package."},
    {33, "Please specify the network type first."},
    {34,
     "Camera(s) will require 5~10 mins to reboot if restart process has been completed successfully. Do not "
     "unplug the power during the process, it may cause damage."},
    {35,
     "Camera(s) will require 5~10 mins to reboot if factory default process has been completed successfully. "
     "Do not unplug the power during the process, it may cause damage."},
    {36, "Invalid Netmask."},
    {37, "Invalid Gateway."},
    {38, "Invalid DNS."},
    {39, "Receive buffer is full."},
    {40, "Network card information has been updated."},
    {41, "Unresonable Gateway"},
    {42, "Export finished."},
    {43, "Export failed."},
    {44, "Send control packet failed."},
    {45, "Probably because of a timeout, username/password error or device has been set."},
    {46, "No web browser could open the device's page."},
    {47, "The name of a configuration file must contain \"config_file\"."},
};

// The position is the key: "Error" at index 4 matches item_key::kError and "No." at 43 matches
// kNumber, so inserting or removing an entry moves every later text to another key.
const char* const kItemDefaults[] = {
    "Notice",
    "Warning",
    "Number",
    "Date/Time",
    "Error",
    "Nodequest",
    "Search Upnp...",
    "Searching...",
    "Model",
    "Project",
    "Name",
    "Port",
    "Netmask",
    "MAC",
    "Firmware",
    "0 device(s) found!",
    "device(s) found!",
    "<Customized>",
    "TCP",
    "ALL",
    "Please Insert the ID/PW:",
    "Get FW Ver.",
    "Getting Ver...",
    "Software Upgrade",
    "Upgrade",
    "Upload the binary file",
    "Click the upgrade button to start the upgrade process",
    "Config Upload",
    "Upload",
    "Upload the config file",
    "Click the upload button to start the upgrade process",
    "Cameras selected.",
    ("Cameras are about to be upgraded. Please make sure all of the selected units are of the same project "
     "before continuing with the upgrade process."),
    "Verifying...",
    "Uploading...",
    "Login failed!",
    "No file selected.",
    "Upload finished!",
    "Upload failed!",
    "Upload expired!",
    "Command Error.",
    "Successfully allocated.",
    "Failed to be allocated.",
    "No.",
    "Gateway",
    "DNS",
    "Static IP Allocation",
    "DHCP Allocation Status",
    "Send API Cmd",
    "Sending Cmd...",
    "IP",
    "Available",
    "Batch Network Setup",
    "Network Setup",
    "OK",
    "Invalid",
    "Short",
    "Middle",
    "Long",
    "Log in",
    "Keep me Signed-In",
    "NoChange",
    "IP Address",
    "Update Status",
    "All NetCard",
    "S/N"};

// ErrorMessage is filled only from language files, since no defaults are written for it.
constexpr std::pair<CatalogueTable, std::string_view> kSections[] = {
    {CatalogueTable::ErrorMessage, "ErrorMessage"},
    {CatalogueTable::Message, "Message"},
    {CatalogueTable::ItemString, "ItemString"},
};

// The key's decimal value; 0 when it does not start with a number, -1 (ignored) when it overflows.
int keyNumber(std::string_view key) {
    int value = 0;
    // from_chars reads just the leading digits, so "12abc" gives 12. A leading "-" gives a
    // negative number, which setText ignores, while "+5" or " 5" counts as not starting with a
    // number.
    const auto result = std::from_chars(key.data(), key.data() + key.size(), value);
    if (result.ec == std::errc::invalid_argument) {
        return 0;
    }
    return result.ec == std::errc() ? value : -1;
}

}  // namespace

MessageCatalogue::MessageCatalogue() {
    for (const auto& [key, text] : kMessageDefaults) {
        setText(CatalogueTable::Message, key, text);
    }
    int key = 0;
    for (const char* text : kItemDefaults) {
        setText(CatalogueTable::ItemString, key++, text);
    }
}

const std::string& MessageCatalogue::text(CatalogueTable table, int key) const {
    static const std::string kEmpty;
    // Any key outside 0 to kTableSize - 1 gets the shared empty string, which stays valid for the
    // life of the program.
    if (key < 0 || key >= kTableSize) {
        return kEmpty;
    }
    return m_tables[static_cast<int>(table)][key];
}

void MessageCatalogue::setText(CatalogueTable table, int key, std::string_view value) {
    // Out-of-range keys, including the -1 that keyNumber gives on overflow, are dropped without
    // notice.
    if (key >= 0 && key < kTableSize) {
        m_tables[static_cast<int>(table)][key] = std::string(value);
    }
}

void MessageCatalogue::fill(const LanguageData& languages, std::string_view language) {
    for (const auto& [table, sectionName] : kSections) {
        const auto* section = languages.section(language, sectionName);
        if (section == nullptr) {
            continue;
        }
        // Keys arrive in string order, so when "07" and "7" both map to 7, "7" sorts later and its
        // text is the one kept.
        for (const auto& [key, value] : *section) {
            setText(table, keyNumber(key), ExpandCatalogueEscapes(value));
        }
    }
}

std::string ExpandCatalogueEscapes(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            result += value[i];
            continue;
        }
        // The first escape, while the result so far holds no blank line, becomes a blank line, and
        // later escapes become a line break plus tab. With x standing for any character,
        // "A\xxxB\xxxC" becomes "A\n\nB\n\tC".
        result += result.find("\n\n") == std::string::npos ? "\n\n" : "\n\t";
        // Together with the loop's increment, this drops the backslash and the three characters
        // after it.
        i += 3;
    }
    return result;
}

CatalogueLookup LookupIn(const MessageCatalogue& catalogue) {
    // The catalogue is captured by reference, so it must outlive the callable, and later fill
    // calls show through it.
    return [&catalogue](const CatalogueEntry& entry) { return catalogue.text(entry.table, entry.key); };
}

}  // namespace nodequest
