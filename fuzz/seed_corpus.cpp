// Writes the fuzz targets' seed inputs from what the simulator really sends and the files the tool
// really reads, one folder per target: nodequest-fuzz-seeds <source dir> <output dir>.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "common/command_file.h"
#include "deviceops/upload_reply_codes.h"
#include "discovery/packet_codec.h"
#include "discovery/ssdp_message.h"
#include "discovery/ws_discovery_messages.h"
#include "sim/cgi_auth.h"
#include "sim/cgi_responses.h"
#include "sim/cgi_upload_pages.h"
#include "sim/fleet.h"
#include "sim/onvif_fleet.h"
#include "sim/relay_page_html.h"
#include "sim/upnp_description_xml.h"
#include "sim/ws_discovery_answers.h"
#include "ui/settings_file.h"

using namespace nodequest;
namespace fs = std::filesystem;

namespace {

// SeedWriter puts each seed at root/target/name and creates the target folder on first use, so
// callers need no setup; the stream is binary, so the "\r\n" line ends in HTTP answers reach the
// file unchanged, and writing the same target and name again replaces the earlier file.
class SeedWriter {
  public:
    explicit SeedWriter(fs::path root) : m_root(std::move(root)) {}

    void write(const std::string& target, const std::string& name, std::string_view content) {
        const fs::path folder = m_root / target;
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << content;
    }

  private:
    fs::path m_root;
};

// Reads the whole file in binary, keeping every byte; the sample files and language files become
// seeds exactly as they sit in the source tree.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Expects the fleet to hold at least one device, since the device answer and the network setup
// packet are both built from fleet.devices.front().
void discoverySeeds(SeedWriter& seeds, const sim::Fleet& fleet) {
    Log log;
    FamilyWord family;
    std::string search;
    // The search packet carries no device record; the network setup packet below carries the first
    // device's record and reuses the same FamilyWord.
    BuildDiscoveryPacket(kFlagSearch, nullptr, search, family, log);
    seeds.write("fuzz_discovery_payload", "search", search);
    seeds.write("fuzz_discovery_payload", "device_answer",
                sim::DeviceAnswerPayload(fleet.devices.front(), fleet));
    std::string setup;
    BuildDiscoveryPacket(kFlagNetworkSetup, &fleet.devices.front().record, setup, family, log);
    seeds.write("fuzz_discovery_payload", "network_setup", setup);
    seeds.write("fuzz_relay_answer", "fleet_answer", sim::FleetAnswerPayload(fleet));
    seeds.write("fuzz_relay_page", "fleet_page", sim::RelayPageHtml(fleet));
    // An empty fleet gives the relay page with no device rows, so the page target also starts from
    // its smallest real input.
    seeds.write("fuzz_relay_page", "empty_page", sim::RelayPageHtml(sim::Fleet{}));
}

// Each fuzz_device_reply seed has a first line of its own ahead of the HTTP answer: "None" for
// most, a parameter name for the filtered one. The fuzz_digest_challenge seeds get the bare
// answer.
void deviceSeeds(SeedWriter& seeds) {
    sim::CgiDeviceConfig config;
    // The three challenges differ only in their qop list (empty, one entry, two entries); the
    // nonce is fixed, so every run writes the same bytes.
    const std::pair<const char*, const char*> qops[] = {
        {"none", ""}, {"auth", "auth"}, {"both", "auth,auth-int"}};
    for (const auto& [name, qop] : qops) {
        const std::string reply =
            sim::HttpAnswer("401 Unauthorized", "", sim::ChallengeLine(config, "5f1e2d3c4b5a6978", qop));
        seeds.write("fuzz_digest_challenge", std::string("challenge_qop_") + name, reply);
        seeds.write("fuzz_device_reply", std::string("challenge_qop_") + name, "None\n" + reply);
    }
    seeds.write("fuzz_device_reply", "firmware",
                "None\n" + sim::HttpAnswer("200 OK", sim::FirmwareParameterBody(config.firmware)));
    seeds.write("fuzz_device_reply", "command_ok", "None\n" + sim::HttpAnswer("200 OK", "OK\r\n"));
    seeds.write("fuzz_device_reply", "busy", "None\n" + sim::HttpAnswer("503 Service Unavailable", ""));
    seeds.write("fuzz_device_reply", "login", "None\n" + sim::HttpAnswer("200 OK", "ID=[7781]\r\n"));
    seeds.write("fuzz_device_reply", "filtered",
                "ntp_server=\n" + sim::HttpAnswer("200 OK", "ntp_server='pool.ntp.org'\r\n"));
    seeds.write("fuzz_http_reply", "firmware",
                sim::HttpAnswer("200 OK", sim::FirmwareParameterBody("V1.0.0")));
    // Written by hand because the simulator's HttpAnswer is not used for it here: one chunk of 5
    // bytes, "hello", then the zero-length chunk that ends the body.
    seeds.write("fuzz_http_reply", "chunked",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
}

// The simulated device's answers to the upload engine, each after the mode the engine reads it in.
void upgradeSeeds(SeedWriter& seeds) {
    sim::CgiDeviceConfig config;
    // The platform probe's answer carries this platform string.
    config.platform = "A5S55";
    // Puts the mode on the first line and the answer after it, the split that fuzz::SplitFirstLine
    // makes in fuzz_upload_reply.
    const auto write = [&seeds](const char* name, std::string_view mode, const std::string& answer) {
        seeds.write("fuzz_upload_reply", name, std::string(mode) + "\n" + answer);
    };
    // Each path here must be one UpgradePageAnswer answers, since its result is dereferenced
    // without a check.
    write("platform", kModeCheckPlatform,
          *sim::UpgradePageAnswer(config, "/cgi-bin/admin/getplatform.cgi", nullptr));
    write("properties", kModeFirmwareDate,
          *sim::UpgradePageAnswer(config, "/cgi-bin/admin/param.cgi?action=list&group=Properties", nullptr));
    write("announce", kModeBeforeUpgrade,
          *sim::UpgradePageAnswer(config, "/cgi-bin/admin/beforeupgrade.cgi", nullptr));
    // A complete upload whose file name matches the filename in the restore path below.
    sim::ReceivedUpload upload;
    upload.complete = true;
    upload.partName = "dummy";
    upload.fileName = "camera.pkg";
    const std::string restore = "/cgi-bin/admin/firmwareupgrade.cgi?filename=camera.pkg";
    write("upload_ok", kModePost, *sim::UpgradePageAnswer(config, restore, &upload));
    // The same request with and without a received upload gives the accepted and the refused
    // answer.
    write("upload_refused", kModePost, *sim::UpgradePageAnswer(config, restore, nullptr));
    // Set only after the ok and refused answers were built, so only the answers that follow see
    // the invalid-file fault.
    config.uploadFault = sim::UploadFault::InvalidFile;
    write("invalid_file", kModePost, *sim::UpgradePageAnswer(config, restore, &upload));
    // A Digest challenge in the before-upgrade mode: the announcement reads it, and the fuzz
    // target carries it into the uploads.
    write("challenge", kModeBeforeUpgrade,
          sim::HttpAnswer("401 Unauthorized", "", sim::ChallengeLine(config, "5f1e2d3c4b5a6978", "auth")));
    write("unavailable", kModePost, sim::HttpAnswer("503 Service Unavailable", "Service Unavailable\r\n"));
}

// Description seeds start with the URL the description was fetched from, then the XML; the SSDP
// seeds are the raw datagrams.
void upnpSeeds(SeedWriter& seeds, const fs::path& source) {
    const fs::path samples = source / "tests/assets/upnp";
    seeds.write("fuzz_ssdp_answer", "axis_answer", readFile(samples / "ssdp_answer_axis.txt"));
    for (const char* description : {"axis_description.xml", "vivotek_description.xml"}) {
        seeds.write("fuzz_description_xml", description,
                    "http://10.0.0.5:49152/rootdesc1.xml\n" + readFile(samples / description));
    }
    sim::UpnpSimDevice device;
    device.childNames = {"Camera Head"};
    device.icons.push_back({});
    seeds.write("fuzz_description_xml", "camera",
                "http://10.0.0.5:49152/rootdesc1.xml\n" + sim::BuildDescriptionXml(device));
    // The same device as the camera seed, with its child and its empty icon, plus a URL base and a
    // relative presentation URL.
    device.urlBase = "http://10.0.0.5:80/";
    device.presentationUrl = "/index.html";
    seeds.write("fuzz_description_xml", "url_base",
                "http://10.0.0.5:49152/rootdesc1.xml\n" + sim::BuildDescriptionXml(device));
    seeds.write(
        "fuzz_ssdp_answer", "answer",
        BuildSsdpAnswer({"http://10.0.0.5:49152/rootdesc1.xml", kSsdpRootDevice,
                         "uuid:Upnp-BasicDevice-1_0-00408C123456::upnp:rootdevice", "Linux UPnP/1.0"}));
    // A search, which that target reads with the simulator's search parser.
    seeds.write("fuzz_ssdp_answer", "search", BuildSsdpSearch(kSsdpRootDevice, 2));
}

// Five generated cameras; cameras[4] gives both the no_xaddrs answer and the Resolve target, so
// the resolve seeds name an endpoint the simulator has.
void onvifSeeds(SeedWriter& seeds) {
    const std::vector<sim::OnvifSimCamera> cameras = sim::GenerateOnvifCameras(5, "10.0.0.20");
    const QualifiedName transmitter{std::string(soap_ns::kNetworkVideo), "NetworkVideoTransmitter"};
    // The Probe carries a type list and no endpoint; the Resolve carries an endpoint and no types.
    // The two also differ in their first field.
    const sim::DiscoveryRequest probe{false, "urn:uuid:probe", {transmitter}, ""};
    const sim::DiscoveryRequest resolve{true, "urn:uuid:resolve", {}, cameras[4].endpoint};
    seeds.write("fuzz_probe_matches", "probe_matches", sim::BuildDiscoveryAnswer(cameras[0], 80, probe, {}));
    seeds.write("fuzz_probe_matches", "loopback_xaddr", sim::BuildDiscoveryAnswer(cameras[3], 80, probe, {}));
    seeds.write("fuzz_probe_matches", "no_xaddrs", sim::BuildDiscoveryAnswer(cameras[4], 80, probe, {}));
    seeds.write("fuzz_probe_matches", "resolve_matches",
                sim::BuildDiscoveryAnswer(cameras[4], 80, resolve, {}));
    // The tool's own Probe and Resolve, which that target reads with the simulator's request
    // parser.
    seeds.write("fuzz_probe_matches", "probe", BuildProbe("urn:uuid:probe", transmitter));
    seeds.write("fuzz_probe_matches", "resolve", BuildResolve("urn:uuid:resolve", cameras[4].endpoint));
}

void fileSeeds(SeedWriter& seeds, const fs::path& source) {
    Settings remembered;
    remembered.userName = "Admin";
    remembered.password = "9317";
    remembered.rememberMe = true;
    // Both settings seeds come from SettingsText, so they have exactly the format the writer
    // produces.
    seeds.write("fuzz_settings_file", "defaults", SettingsText(Settings{}));
    seeds.write("fuzz_settings_file", "remembered", SettingsText(remembered));
    const std::string_view example(kCommandFileFormatError);
    // The format error message must contain a '[': the example starts there, and substr throws if
    // find returns npos.
    seeds.write("fuzz_command_file", "example",
                "ButtonName:Get Config\nHeader:Orvantech\n" + std::string(example.substr(example.find('['))));
    // Every file in resources/lang becomes a seed under its own file name; directory_iterator
    // throws if that folder is absent.
    for (const auto& entry : fs::directory_iterator(source / "resources/lang")) {
        seeds.write("fuzz_language_ini", entry.path().filename().string(), readFile(entry.path()));
    }
}

}  // namespace

// Exit code 2 is for wrong arguments and 1 for a fleet that will not load. The fleet loads before
// anything is written, so a bad fleet leaves the output untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: nodequest-fuzz-seeds SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    const fs::path source = argv[1];
    sim::Fleet fleet;
    std::string error;
    if (!sim::LoadFleetFile((source / "resources/demo/fleet.json").string(), fleet, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // The output root need not exist; create_directories in write makes it along with each target
    // folder.
    SeedWriter seeds{fs::path(argv[2])};
    discoverySeeds(seeds, fleet);
    deviceSeeds(seeds);
    upgradeSeeds(seeds);
    upnpSeeds(seeds, source);
    onvifSeeds(seeds);
    fileSeeds(seeds, source);
    return 0;
}
