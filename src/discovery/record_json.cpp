/*
 * Converts a record to and from a JSON object with one string per field, keyed by
 * kRecordFieldKeys. It reads and writes each field by index through setRecordField and
 * recordFieldText.
 */
#include "discovery/record_json.h"

namespace nodequest {

bool RecordFromJson(const nlohmann::json& json, tComUnitInfo& record, std::string& error) {
    // The record is reset first, so after a failure it holds only the fields set before the bad
    // one. Keys not in the list are ignored.
    record = EmptyRecord();
    if (!json.is_object()) {
        error = "a record is not a JSON object";
        return false;
    }
    for (std::size_t index = 0; index < kRecordFieldCount; ++index) {
        const auto value = json.find(kRecordFieldKeys[index]);
        if (value == json.end()) {
            continue;
        }
        if (!value->is_string()) {
            error = std::string("record field \"") + kRecordFieldKeys[index] + "\" is not a text";
            return false;
        }
        setRecordField(record, index, value->get<std::string>());
    }
    return true;
}

nlohmann::json RecordToJson(const tComUnitInfo& record) {
    nlohmann::json json = nlohmann::json::object();
    for (std::size_t index = 0; index < kRecordFieldCount; ++index) {
        json[kRecordFieldKeys[index]] = std::string(recordFieldText(record, index));
    }
    return json;
}

}  // namespace nodequest
