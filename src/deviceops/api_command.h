#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/message_catalogue.h"
#include "deviceops/device_link.h"

namespace nodequest {

enum class ApiNumbering { NoChange, Increment, Decrement };

// Reads "NoChange", "Increment" or "Decrement".
std::optional<ApiNumbering> ParseApiNumbering(std::string_view text);

// The notice that stops an API command before it starts, in the language of `text`, or "" when the
// template may be sent to `deviceCount` devices. `startText` is the start number as typed.
std::string CheckApiTemplate(std::string_view commandTemplate, std::string_view startText,
                             ApiNumbering numbering, int deviceCount, const CatalogueLookup& text);

// The command for row `row` (1 for the first device): the template with its "%d" replaced by the row's
// number, or the template as typed when it has no "%d".
std::string ApiCommandForRow(std::string_view commandTemplate, long start, ApiNumbering numbering, int row);

// The API worker: sends the command and returns its result text.
std::string SendApiCommand(const DeviceLink& link, const std::string& command);

// Whether the finished batch announces that the devices are resetting.
bool ApiCommandResetsDevices(std::string_view commandTemplate);

}  // namespace nodequest
