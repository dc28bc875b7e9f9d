#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// What GetSystemDateAndTime says of a device's clock.
struct CameraClock {
    std::int64_t utc = 0;  // seconds since 1970
    std::string timeZone;  // POSIX TZ text as the device gives it
    bool daylightSavings = false;
    bool ntp = false;  // DateTimeType NTP rather than Manual
};

struct DeviceInformation {
    std::string manufacturer;
    std::string model;
    std::string firmware;
    std::string serial;
    std::string hardwareId;
};

// One account of GetUsers: its name and level (Administrator, Operator, User, Anonymous, Extended).
struct OnvifUser {
    std::string name;
    std::string level;
};

// A reply body read as one answer: the value, or why there is none. A SOAP fault gives its reason text
// (or its subcode when the reason is empty) and sets `fault`.
template <typename Value>
struct OnvifReply {
    std::optional<Value> value;
    std::string error;
    bool fault = false;
};

OnvifReply<CameraClock> ParseSystemDateAndTime(std::string_view body);
OnvifReply<DeviceInformation> ParseDeviceInformation(std::string_view body);
// The accounts in the order given, at most kMostOnvifUsers; an entry without a name is skipped.
inline constexpr std::size_t kMostOnvifUsers = 100;
OnvifReply<std::vector<OnvifUser>> ParseUsers(std::string_view body);

// An empty answer that only says the request was done (SetNTPResponse, …): true, or why not. `answerName`
// is the answer element's local name in the device namespace.
OnvifReply<bool> ParseAcknowledgement(std::string_view body, std::string_view answerName);

}  // namespace nodequest
