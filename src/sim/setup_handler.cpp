/*
 * Applies flag-03 setup requests to the simulated fleet. HandleSetupRequest splits the
 * comma-separated text by position and finds the device by MAC. It checks the MD5 digest when the
 * device requires credentials, then the network settings. It answers either a refusal laid out
 * like an announcement or the updated device's answer. The note field holds the address mode in
 * its first token and the nonce in its third, and each accepted setup rewrites it through
 * nextNote, which rolls the nonce.
 */
#include "sim/setup_handler.h"

#include <vector>

#include "common/md5.h"
#include "discovery/packet_codec.h"
#include "platform/ipv4.h"

namespace nodequest::sim {
namespace {

// The setup request's fields by position; empty fields are kept.
enum SetupField {
    kFamily,
    kFlag,
    kModel,
    kProj,
    kName,
    kIp,
    kPort,
    kNetmask,
    kGateway,
    kDns,
    kMac,
    kDev,
    kType,
    kDigest
};

// "a,,b" gives {"a","","b"} and a trailing comma adds a final empty field, so the field count
// always equals the comma count plus one.
std::vector<std::string> splitKeepingEmpty(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// The same split on ';': "" gives {""}, and "dhcp;x;" gives {"dhcp","x",""} because start may
// reach the note's end.
std::vector<std::string> noteTokens(std::string_view note) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= note.size()) {
        const std::size_t end = note.find(';', start);
        tokens.emplace_back(
            note.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return tokens;
}

// An empty nonce or "none" means the device takes digests without one.
bool nonceInForce(const std::string& nonce) {
    return !nonce.empty() && nonce != "none";
}

// MD5 hex of "user:password", with ":nonce" added when a nonce is in force.
std::string expectedDigest(const SimDevice& device, const std::string& nonce) {
    const std::string credential = device.user + ":" + device.password;
    return Md5Hex(nonceInForce(nonce) ? credential + ":" + nonce : credential);
}

// The note with a new type and, when the device uses nonces, a fresh nonce.
std::string nextNote(const std::string& note, const std::string& type) {
    auto tokens = noteTokens(note);
    // Pads short notes to three tokens, so note "dhcp" with type "static" becomes "static;;".
    // Tokens past the third are kept.
    tokens.resize(std::max<std::size_t>(tokens.size(), 3));
    tokens[0] = type;
    if (nonceInForce(tokens[2])) {
        // Rolling the nonce means a digest made with the old one no longer matches on the next
        // request.
        tokens[2] = Md5Hex(tokens[2] + ":used").substr(0, 12);
    }
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        joined += (i ? ";" : "") + tokens[i];
    }
    return joined;
}

bool acceptsSettings(const std::vector<std::string>& fields) {
    // Any type other than "dhcp" or "static" is refused. DHCP ignores the address fields, and DNS
    // is never checked.
    const std::string& type = fields[kType];
    if (type == "dhcp") {
        return true;
    }
    return type == "static" && ParseDottedAddress(fields[kIp]) && ParseDottedAddress(fields[kNetmask]) &&
           ParseDottedAddress(fields[kGateway]);
}

// A refusal names the device's address and MAC beside its marker, in an answer laid out like its
// announcement (so a tool that parses it only sees a device it knows).
std::string refusalText(const SimDevice& device, const char* marker) {
    // Works on a copy, so the device's own record keeps its name.
    tComUnitInfo record = device.record;
    setField(record.name, marker);
    return FormatRecordPacket(record, kFlagDeviceInfo, fieldText(record.idpw));
}

}  // namespace

std::optional<SetupHandling> HandleSetupRequest(std::string_view text, Fleet& fleet) {
    const auto fields = splitKeepingEmpty(text);
    // A setup request has exactly 14 fields, kFamily to kDigest, and flag "03"; anything else gets
    // no handling.
    if (fields.size() != kDigest + 1 || fields[kFlag] != "03") {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < fleet.devices.size(); ++index) {
        SimDevice& device = fleet.devices[index];
        // The first device whose MAC text matches exactly takes the request.
        if (fieldText(device.record.mac) != fields[kMac]) {
            continue;
        }
        SetupHandling handling;
        handling.deviceIndex = index;
        const std::string note(fieldText(device.record.note));
        const auto tokens = noteTokens(note);
        const std::string nonce = tokens.size() >= 3 ? tokens[2] : "";
        // Credentials come before settings, so a wrong digest earns ErrorIDPW even when the
        // settings are bad too. Devices whose idpw isn't "1" skip the check.
        if (fieldText(device.record.idpw) == "1" && fields[kDigest] != expectedDigest(device, nonce)) {
            handling.verdict = SetupHandling::kCredentialsRefused;
            handling.answerText = refusalText(device, "ErrorIDPW");
            return handling;
        }
        if (!acceptsSettings(fields)) {
            handling.verdict = SetupHandling::kCommandRefused;
            handling.answerText = refusalText(device, "ErrorCmd");
            return handling;
        }
        // DHCP leaves the stored addresses as they were and changes only the note.
        if (fields[kType] == "static") {
            setField(device.record.ip, fields[kIp]);
            setField(device.record.netmask, fields[kNetmask]);
            setField(device.record.gateway, fields[kGateway]);
            setField(device.record.dns, fields[kDns]);
        }
        // The note is updated before DeviceAnswerText runs, so the answer carries the new type and
        // nonce.
        setField(device.record.note, nextNote(note, fields[kType]));
        handling.answerText = DeviceAnswerText(device, fleet);
        return handling;
    }
    // No device has that MAC, so there is no answer.
    return std::nullopt;
}

}  // namespace nodequest::sim
