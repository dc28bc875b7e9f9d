#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// HTTP Digest authentication (RFC 2617, MD5) as this family's devices take it. Two device interfaces ask
// for it, and each has always been answered in its own way; the forms below keep those bytes as the
// devices have seen them, odd spellings included:
// - the CGI interface (/cgi-bin/...) every device serves, used by the command workers (firmware version,
//   restart of all but DVRs and NVRs, factory default, configuration query, API command) and by the
//   upload engine. Its challenge is read from the "WWW-Authenticate: Digest" header; the line's form
//   follows what the challenge offers (CgiLineForm), with the first qop offered, a fixed cnonce and
//   nonce count 1.
// - the login interface of DVRs and NVRs (/auth/login, then /auth/config.set), used by their restart.
//   Its challenge is read with exact-case keys from the start of the reply; the line names the parameter
//   "algorithm", echoes the qop whole and no opaque, and carries a cnonce made from the clock and nonce
//   count 1 for the login, 2 for the restart command that follows it.

enum class ChallengeReading {
    // Keys searched without letter case from the "WWW-Authenticate: Digest" header on (a reply without
    // that header holds no challenge); the value lies between the next two double quotes, so an unquoted
    // value takes the next quoted one further on.
    CgiHeader,
    // Keys searched in exact case from the start of the reply (which needs only to contain "Digest"); the
    // value starts one character after the key, past its opening quote, and runs to the next double
    // quote, at most 127 characters.
    RecorderLogin,
};

// Whether the reply carries a challenge the reading can take.
bool HasDigestChallenge(std::string_view reply, ChallengeReading reading);

// The value of one challenge key ("realm=", "qop=", "nonce=", "opaque="); "" when the reply has no
// challenge, the key is missing or the value is empty.
std::string DigestChallengeValue(std::string_view reply, std::string_view key, ChallengeReading reading);

enum class DigestLineForm {
    // CGI interface, challenge without qop: username, realm, nonce, uri and the response of HA1, nonce
    // and HA2 alone.
    CgiWithoutQop,
    // CGI interface, qop and an opaque offered: nc and the algorithm in quotes, the parameter spelled
    // "algorithms", the opaque echoed last.
    CgiQuotedWithOpaque,
    // CGI interface, qop without opaque: nc and the algorithm bare, still spelled "algorithms".
    CgiBareWithoutOpaque,
    // DVR/NVR login interface: "algorithm", nc bare, no opaque, the qop as offered (empty included).
    RecorderLogin,
    // Devices of other makers (ONVIF services): RFC 2617 as written, "algorithm=MD5", qop and nc bare,
    // the cnonce and an offered opaque quoted; without a qop, the short form of CgiWithoutQop.
    Rfc2617,
};

// The form the CGI interface is answered in for the qop and opaque its challenge offered.
DigestLineForm CgiLineForm(std::string_view qop, std::string_view opaque);

// The CGI interface is answered with the first qop it offers ("auth" of "auth,auth-int").
std::string_view FirstOfferedQop(std::string_view qop);

// The cnonce the CGI interface is always sent: the MD5 hex of "HELLO".
std::string FixedCgiCnonce();

inline constexpr std::string_view kFirstNonceCount = "00000001";
inline constexpr std::string_view kSecondNonceCount = "00000002";

// What a Digest line is computed from.
struct DigestInput {
    std::string_view method;
    std::string_view uri;
    std::string_view username;
    std::string_view password;
    std::string_view realm;
    std::string_view nonce;
    std::string_view qop;
    std::string_view opaque;
    std::string_view cnonce;
    std::string_view nonceCount;
};

// The line with the hashes it was made from.
struct DigestLine {
    std::string ha1;
    std::string ha2;
    std::string response;
    std::string text;  // "Authorization: Digest ...", ending with the empty line of the header block
};

DigestLine BuildDigestLine(const DigestInput& input, DigestLineForm form);

}  // namespace nodequest
