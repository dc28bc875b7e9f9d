/*
 * Parameterised tests for three reply decoders used during uploads. FirmwareDateCode reads the
 * build date and the PTZ value from a properties reply. PlatformCode reads the platform name.
 * UploadModeOutcome turns one mode's reply, together with whether the peer closed the connection,
 * into a code and an invalid-file flag.
 */
#include "deviceops/upload_reply_codes.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// One named case: a reply and the code it should decode to. The name becomes the test name through
// the lambda given to each instantiation.
struct CodeCase {
    const char* name;
    std::string reply;
    int code;
};

class FirmwareDate : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FirmwareDate, CodeFromBuildDateAndPtz) {
    Log log;
    EXPECT_EQ(FirmwareDateCode(GetParam().reply, log), GetParam().code);
}

// Builds a properties reply whose BuildDate and PTZ lines each end with CRLF after an empty header
// block.
std::string properties(const std::string& date, const std::string& ptz) {
    return "HTTP/1.1 200 OK\r\n\r\nroot.Properties.Firmware.BuildDate=" + date +
           "\r\nroot.Properties.PTZ.PTZ=" + ptz + "\r\n";
}

// A date before Oct 1 2011 gives 1 and later dates give 0, except that Jun 1 2012 or later with a
// PTZ value of exactly "P/T/Z" gives 16; Jun 0 2012 gives 0. Month names are matched
// case-sensitively. A missing date key gives 0, an empty date gives 1, and years far outside int
// range still compare as very late or very early.
INSTANTIATE_TEST_SUITE_P(
    All, FirmwareDate,
    ::testing::Values(CodeCase{"LastOldDay", properties("Sep 30 2011", "P/T/Z"), 1},
                      CodeCase{"FirstNewDay", properties("Oct 1 2011", "P/T/Z"), 0},
                      CodeCase{"PtzAfterJune2012", properties("Jun 1 2012", "P/T/Z"), 16},
                      CodeCase{"JuneItselfIsNotAfter", properties("Jun 0 2012", "P/T/Z"), 0},
                      CodeCase{"NewWithoutPtz", properties("Jun 1 2012", "-"), 0},
                      CodeCase{"PtzValueExactCase", properties("Jun 1 2012", "p/t/z"), 0},
                      CodeCase{"CapitalMonthCountsAsZero", properties("SEP 1 2012", "P/T/Z"), 0},
                      CodeCase{"CapitalMonthOldYear", properties("OCT 30 2011", "-"), 1},
                      CodeCase{"NoBuildDate", "HTTP/1.1 200 OK\r\n\r\nroot.Properties.PTZ.PTZ=P/T/Z\r\n", 0},
                      CodeCase{"GarbageAfterKey", "root.Properties.Firmware.BuildDate=", 1},
                      CodeCase{"OldWithPtz", properties("Jan 2 2010", "P/T/Z"), 1},
                      // Years whose date number does not fit an int were once taken for old firmware.
                      CodeCase{"YearBeyondIntDate", properties("Jan 1 300000", "P/T/Z"), 16},
                      CodeCase{"YearOfElevenDigits", properties("Jan 1 99999999999", "P/T/Z"), 16},
                      CodeCase{"FarNegativeYear", properties("Jan 1 -300000", "-"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

class Platform : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Platform, CodeFromReply) {
    EXPECT_EQ(PlatformCode(GetParam().reply), GetParam().code);
}

// Any A5S name gives 1, even after an S2 name; S2 names give 4. Only the exact text "Unkown type"
// gives 2, and anything else, including empty text, gives 0.
INSTANTIATE_TEST_SUITE_P(All, Platform,
                         ::testing::Values(CodeCase{"A5S55", "A5S55\r\n", 1}, CodeCase{"A5S88", "x A5S88", 1},
                                           CodeCase{"S266", "S266", 4}, CodeCase{"S255", "S255", 4},
                                           CodeCase{"A5SWinsOverS2", "S288 A5S66", 1},
                                           CodeCase{"Unknown", "Unkown type", 2},
                                           CodeCase{"CorrectSpellingIsNotKnown", "Unknown type", 0},
                                           CodeCase{"Empty", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds the mode, whether the peer closed the connection, and whether the reply should raise the
// invalid-file flag.
struct ModeCase {
    const char* name;
    std::string_view mode;
    std::string reply;
    bool peerClosed;
    int code;
    bool invalidFile;
};

class ModeOutcome : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeOutcome, ResultOfTheMode) {
    Log log;
    const ModeCase& c = GetParam();
    const ExchangeOutcome outcome = UploadModeOutcome(c.mode, c.reply, c.peerClosed, log);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.invalidFile, c.invalidFile);
}

// A post succeeds on an OK body, or on any body without an error status once the peer has closed.
// Without a close it fails. Statuses 400, 401 and 503 fail, and "Invalid File" fails and sets the
// flag. The announce mode needs OK even after a close, and the platform and date modes pass on
// their decoders' codes.
INSTANTIATE_TEST_SUITE_P(
    All, ModeOutcome,
    ::testing::Values(
        ModeCase{"PlatformMode", kModeCheckPlatform, "HTTP/1.1 200 OK\r\n\r\nS266", true, 4, false},
        ModeCase{"DateMode", kModeFirmwareDate, properties("Sep 30 2011", "-"), true, 1, false},
        ModeCase{"AnnounceOk", kModeBeforeUpgrade, "HTTP/1.1 200 OK\r\n\r\nOK", true, 1, false},
        ModeCase{"PostOk", kModePost, "HTTP/1.1 200 OK\r\n\r\nOK", false, 1, false},
        ModeCase{"InvalidFile", kModePost, "HTTP/1.1 200 OK\r\n\r\nInvalid File", true, 0, true},
        ModeCase{"Unavailable", kModePost, "HTTP/1.1 503 Service Unavailable\r\n\r\n", true, 0, false},
        ModeCase{"PostClosedSilently", kModePost, "", true, 1, false},
        ModeCase{"PostClosedWithoutOk", kModePost, "accepted", true, 1, false},
        ModeCase{"PostTimedOut", kModePost, "accepted", false, 0, false},
        ModeCase{"PostRefused", kModePost, "HTTP/1.1 401 Unauthorized\r\n\r\n", true, 0, false},
        ModeCase{"PostBadRequest", kModePost, "HTTP/1.1 400 Bad Request\r\n\r\n", true, 0, false},
        ModeCase{"AnnounceClosedWithoutOk", kModeBeforeUpgrade, "", true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest
