#include "discovery/packet_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/md5.h"

namespace nodequest {
namespace {

std::string plainTextOf(const std::string& payload) {
    std::vector<char> plain(kPacketBufferSize);
    const std::size_t decoded = DecodeDiscoveryPayload(payload, plain.data(), plain.size());
    return std::string(plain.data(), decoded);
}

TEST(PacketCodec, SearchPacketsCarryTheFamilyWordAndTheirNul) {
    Log log;
    FamilyWord family;
    std::string payload;
    ASSERT_EQ(BuildDiscoveryPacket(kFlagSearch, nullptr, payload, family, log), 0);
    EXPECT_EQ(plainTextOf(payload), std::string("Orvantech,00,????") + '\0');
    EXPECT_EQ(payload.size(), 24u) << "17 characters and the NUL make 18 bytes, 24 Base64 characters";
    EXPECT_EQ(payload.find('='), std::string::npos);
    EXPECT_TRUE(log.contains("buffer = \"Orvantech,00,????\"\n"));

    ASSERT_EQ(BuildDiscoveryPacket(kFlagRelayedSearch, nullptr, payload, family, log), 0);
    EXPECT_EQ(plainTextOf(payload), std::string("Orvantech,02,????") + '\0');

    family.set("Acme");
    ASSERT_EQ(BuildDiscoveryPacket(kFlagSearch, nullptr, payload, family, log), 0);
    EXPECT_EQ(plainTextOf(payload), std::string("Acme,00,????") + '\0');
    ASSERT_EQ(BuildDiscoveryPacket(kFlagRelayedSearch, nullptr, payload, family, log), 0);
    EXPECT_EQ(plainTextOf(payload), std::string("Orvantech,02,????") + '\0')
        << "a relayed search without record";
}

TEST(PacketCodec, RefusesPacketsItCannotBuild) {
    struct Case {
        int flag;
        const char* logLine;
    };
    for (const Case& c : {Case{1, "Invalid pInfo [1]"}, Case{3, "Invalid pInfo [3]"},
                          Case{4, "Undefined flag = 4"}, Case{-1, "Undefined flag = -1"}}) {
        Log log;
        std::string payload = "stale";
        EXPECT_EQ(BuildDiscoveryPacket(c.flag, nullptr, payload, FamilyWord(), log), -1) << c.flag;
        EXPECT_TRUE(payload.empty());
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
    }
}

TEST(PacketCodec, SetupPacketEndsWithTheDigestOfItsCredentialText) {
    tComUnitInfo record = EmptyRecord();
    setField(record.family, "Orvantech");
    setField(record.model, "IPCam");
    setField(record.ip, "192.168.1.20");
    setField(record.mac, "00:11:22:33:44:55");
    setField(record.note, "static");
    setField(record.idpw, "Admin:9317");
    Log log;
    std::string payload;
    ASSERT_EQ(BuildDiscoveryPacket(kFlagNetworkSetup, &record, payload, FamilyWord(), log), 0);
    const std::string text = plainTextOf(payload);
    ASSERT_EQ(text.back(), '\0');
    const std::string packet = text.substr(0, text.size() - 1);
    EXPECT_EQ(packet,
              "Orvantech,03,IPCam,,,192.168.1.20,,,,,00:11:22:33:44:55,,static," + Md5Hex("Admin:9317"));
    EXPECT_EQ(std::count(packet.begin(), packet.end(), ','), 13);
    EXPECT_EQ(packet.substr(packet.size() - 32), Md5Hex("Admin:9317"));
}

// The credential text carries the password (and a nonce); the log shows only the ID.
TEST(PacketCodec, SetupPacketLogKeepsThePasswordOut) {
    struct Case {
        std::string idpw;
        std::string logged;
    };
    for (const Case& c :
         {Case{"Admin:9317", "pInfo->idpw[Admin:***]"}, Case{"Admin:9317:n0nce", "pInfo->idpw[Admin:***]"},
          Case{"Admin:", "pInfo->idpw[Admin:***]"}, Case{"1", "pInfo->idpw[1]"}}) {
        tComUnitInfo record = EmptyRecord();
        setField(record.mac, "00:11:22:33:44:55");
        setField(record.idpw, c.idpw);
        Log log;
        std::string payload;
        ASSERT_EQ(BuildDiscoveryPacket(kFlagNetworkSetup, &record, payload, FamilyWord(), log), 0);
        EXPECT_TRUE(log.contains(c.logged)) << c.idpw << "\n" << log.text();
        EXPECT_FALSE(log.contains("9317")) << log.text();
        EXPECT_EQ(plainTextOf(payload).substr(plainTextOf(payload).size() - 33, 32), Md5Hex(c.idpw));
    }
}

TEST(Base64, KnownTexts) {
    struct Case {
        std::string plain;
        std::string encoded;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{std::string("\xff\x00\x80", 3), "/wCA"}}) {
        EXPECT_EQ(EncodeBase64(c.plain), c.encoded);
        std::vector<std::uint8_t> decoded(16);
        const std::size_t count = DecodeBase64(decoded.data(), decoded.size(), c.encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + count), c.plain);
    }
}

TEST(Base64, InvertedAbcTravelsAsTheDocumentedPayload) {
    std::string bytes("abc", 4);
    InvertBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(bytes, std::string("\x9e\x9d\x9c\xff", 4));
    EXPECT_EQ(EncodeBase64(bytes), "np2c/w==");
    EXPECT_EQ(plainTextOf("np2c/w=="), std::string("abc", 4));
}

TEST(Base64, DecoderIsLenient) {
    struct Case {
        const char* input;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"Zm9v\r\nYm Fy", kNoDecodeLimit, "foobar"},  // line breaks and spaces are skipped
        {"Zm9v=YmFy", kNoDecodeLimit, "foo"},         // decoding ends at "="
        {"Zm9vYmFy", 4, "foo"},                       // the limit counts alphabet characters
        {"Zm9vYmFy", 6, "foob"},                      // a partial group yields its whole bytes
        {"Zm9vY", kNoDecodeLimit, "foo"},             // one character alone yields nothing
        {"!!**", kNoDecodeLimit, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(16);
        const std::size_t count = DecodeBase64(out.data(), out.size(), c.input, c.limit);
        EXPECT_EQ(std::string(out.begin(), out.begin() + count), c.expected) << c.input;
    }
    EXPECT_EQ(InvertBytes(nullptr, 3), -1);
}

TEST(Base64, DecodingNeverWritesPastTheBuffer) {
    std::mt19937 random(7);
    std::string payload(200000, '\0');
    for (auto& character : payload) {
        character = static_cast<char>(random());
    }
    std::vector<char> slot(512 + 8, 'X');
    const std::size_t decoded = DecodeDiscoveryPayload(payload, slot.data(), 512);
    EXPECT_LE(decoded, 511u);
    EXPECT_EQ(slot[511], '\0') << "the last byte stays a terminator";
    EXPECT_EQ(std::string(slot.begin() + 512, slot.end()), "XXXXXXXX");
}

TEST(Md5, RfcTestSuite) {
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.input), c.digest) << c.input;
    }
}

}  // namespace
}  // namespace nodequest
