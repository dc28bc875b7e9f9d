// A discovery datagram: Base64 decoding, inversion and the device texts it carries, parsed into a fresh
// device table as a search reply (whole buffer) and as one per-adapter reply slot.
#include <algorithm>
#include <vector>

#include "discovery/packet_codec.h"
#include "discovery/reply_parser.h"
#include "discovery/single_adapter_search.h"
#include "fuzz_input.h"
#include "netconfig/setup_reply.h"

using namespace nodequest;

namespace {

void parseInto(const char* plain, std::size_t length) {
    Log log;
    DeviceTable table;
    const int newTexts = ParserPlainPkg(plain, length, table, log);
    fuzz::Require(newTexts >= static_cast<int>(table.devices.size()));
    fuzz::Require(table.nextRow == static_cast<int>(table.devices.size()) + 1);
    fuzz::Require(table.grid.rowCount() >= table.nextRow - 1);
}

// Encoding the inverted bytes and decoding them again gives back the bytes.
void checkRoundTrip(const std::uint8_t* data, std::size_t size) {
    if (size + 1 > kPacketBufferSize) {
        return;
    }
    std::vector<std::uint8_t> inverted(data, data + size);
    InvertBytes(inverted.data(), inverted.size());
    std::vector<char> plain(kPacketBufferSize);
    const std::size_t decoded =
        DecodeDiscoveryPayload(EncodeBase64(inverted.data(), inverted.size()), plain.data(), plain.size());
    fuzz::Require(decoded == size &&
                  std::equal(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size),
                             reinterpret_cast<const char*>(data)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view datagram = fuzz::AsText(data, size);
    std::vector<char> plain(kPacketBufferSize);
    const std::size_t decoded = DecodeDiscoveryPayload(datagram, plain.data(), plain.size());
    fuzz::Require(decoded < plain.size() && plain.back() == '\0');
    parseInto(plain.data(), decoded);
    ForEachPlainText(plain.data(), decoded, [](std::string_view text) {
        ClassifySetupReply(text, "10.0.0.5", "00:11:22:33:44:55");
    });

    char slot[kReplySlotSize];
    DecodeDiscoveryPayload(datagram, slot, sizeof(slot), kReplySlotSize - 1);
    parseInto(slot, kReplySlotSize - 1);

    checkRoundTrip(data, size);
    return 0;
}
