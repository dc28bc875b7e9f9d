#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "discovery/device_record.h"

namespace nodequest {

// Fills a zeroed record from a JSON object keyed by the record's field names; missing keys stay empty.
// False, with the reason, when the value is not an object or a field is not a text.
bool RecordFromJson(const nlohmann::json& json, tComUnitInfo& record, std::string& error);

// The record's fields as a JSON object keyed by their names.
nlohmann::json RecordToJson(const tComUnitInfo& record);

}  // namespace nodequest
