#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/base64.h"
#include "discovery/device_record.h"
#include "platform/log.h"

namespace nodequest {

// Discovery transport constants.
constexpr int kDevicePort = 6666;  // requests go here (UDP); the TCP relay listens here
constexpr int kToolPort = 6667;    // the tool's receive sockets
constexpr const char* kBroadcastAddress = "255.255.255.255";
constexpr std::size_t kPacketBufferSize = 65536;  // plain text, encoded packet and datagram buffers

constexpr const char* kDefaultFamilyWord = "Orvantech";

// Discovery flags, the second field of every packet.
enum DiscoveryFlag : int {
    kFlagSearch = 0,
    kFlagDeviceInfo = 1,
    kFlagRelayedSearch = 2,
    kFlagNetworkSetup = 3,
};

// The family word a flag-00 search carries: the command file's "Header:" value, else the default.
class FamilyWord {
  public:
    const std::string& text() const { return m_text; }
    void set(std::string_view word) { m_text = word.empty() ? kDefaultFamilyWord : std::string(word); }

  private:
    std::string m_text = kDefaultFamilyWord;
};

// Replaces each of the first count bytes by its bitwise complement; -1 on a missing buffer, else 0.
int InvertBytes(std::uint8_t* buffer, std::size_t count);

// Builds the packet text for the flag (from the record for flags 1 to 3), inverts it with its NUL and
// writes the Base64 text into `payload`. 0 when a packet was produced, -1 otherwise.
int BuildDiscoveryPacket(int flag, const tComUnitInfo* pInfo, std::string& payload, const FamilyWord& family,
                         Log& log);

// The plain text a packet carries before transformation ("" when the flag or record does not allow one).
std::string DiscoveryPacketText(int flag, const tComUnitInfo* pInfo, const FamilyWord& family, Log& log);

// The 14-field layout of a record: family word, the two-digit flag, model ... note, and the last field.
std::string FormatRecordPacket(const tComUnitInfo& info, int flag, std::string_view lastField);

// Reverses the transport: zeroes `capacity` bytes of `plain`, Base64-decodes the payload into it and
// inverts what was decoded. The last byte always stays NUL, so the NUL-separated plain texts inside can
// be walked safely. Returns the number of decoded bytes.
std::size_t DecodeDiscoveryPayload(std::string_view payload, char* plain, std::size_t capacity,
                                   std::size_t limit = kNoDecodeLimit);

}  // namespace nodequest
