// nodequest-cli packet build | decode: the discovery packet codec from a terminal.
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/cli_context.h"
#include "discovery/packet_codec.h"
#include "discovery/record_json.h"
#include "discovery/reply_parser.h"
#include "platform/utf8_path.h"

namespace nodequest::cli {
namespace {

// Reads a record from a JSON object keyed by the record's field names; missing keys stay empty.
bool readRecordFile(const std::string& path, tComUnitInfo& record, std::string& error) {
    std::ifstream file(PathFromUtf8(path));
    if (!file) {
        error = "cannot read record file " + path;
        return false;
    }
    const auto json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "record file " + path + " is not a JSON object";
        return false;
    }
    return RecordFromJson(json, record, error);
}

int buildPacket(int flag, const std::string& family, const std::string& recordPath, Log& log) {
    tComUnitInfo record = EmptyRecord();
    std::string error;
    if (!recordPath.empty() && !readRecordFile(recordPath, record, error)) {
        std::cerr << error << '\n';
        return kExitFailure;
    }
    FamilyWord familyWord;
    familyWord.set(family);
    std::string payload;
    const std::size_t linesBefore = log.entries().size();
    if (BuildDiscoveryPacket(flag, recordPath.empty() ? nullptr : &record, payload, familyWord, log) != 0) {
        const auto entries = log.entries();
        std::cerr << (entries.size() > linesBefore ? entries.back() : "empty packet text") << '\n';
        return kExitFailure;
    }
    std::cout << payload << '\n';
    return kExitOk;
}

nlohmann::ordered_json recordJson(int flag, const tComUnitInfo& record) {
    nlohmann::ordered_json object;
    object["flag"] = flag;
    for (std::size_t index = 0; index < kRecordFieldCount; ++index) {
        object[kRecordFieldKeys[index]] = std::string(recordFieldText(record, index));
    }
    return object;
}

int decodePacket(std::string payload, Log& log) {
    if (payload.empty()) {
        payload.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    std::vector<char> plain(kPacketBufferSize);
    const std::size_t decoded = DecodeDiscoveryPayload(payload, plain.data(), plain.size());
    auto texts = nlohmann::ordered_json::array();
    if (decoded > 0) {
        ForEachPlainText(plain.data(), decoded, [&](std::string_view text) {
            tComUnitInfo record = EmptyRecord();
            texts.push_back(recordJson(ParseReplyText(text, record, log), record));
        });
    }
    // Device texts are not always valid UTF-8; replace what is not rather than fail.
    std::cout << texts.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return kExitOk;
}

}  // namespace

void AddPacketCommands(CLI::App& app, CliContext& context) {
    auto* packet = app.add_subcommand("packet", "Build or decode discovery packets");
    packet->require_subcommand(1);

    auto* build = packet->add_subcommand("build", "Print the encoded payload of a discovery packet");
    static int flag = 0;
    static std::string family;
    static std::string recordPath;
    build
        ->add_option("--flag", flag,
                     "Packet flag: 0 search, 1 device answer, 2 relayed search, 3 network setup")
        ->required();
    build->add_option("--family", family, "Family word of a search packet (default Orvantech)");
    build->add_option(
        "--record", recordPath,
        "JSON object with the record fields model, proj, name, ip, trigger_port, netmask, gateway, "
        "dns, mac, dev, note, idpw, family");
    build->callback([&context] { context.exitCode = buildPacket(flag, family, recordPath, context.log); });

    auto* decode = packet->add_subcommand("decode", "Decode a payload into its plain texts as JSON");
    static std::string payload;
    decode->add_option("payload", payload, "Base64 payload (read from standard input when omitted)");
    decode->callback([&context] { context.exitCode = decodePacket(payload, context.log); });
}

}  // namespace nodequest::cli
