#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace nodequest {

// One found device: fixed-width NUL-terminated text fields, copied whole and compared as C strings.
struct tComUnitInfo {
    char model[64];
    char proj[64];
    char name[64];
    char ip[16];
    char trigger_port[8];
    char netmask[16];
    char gateway[16];
    char dns[16];
    char mac[24];
    char dev[16];
    char note[48];
    char idpw[64];
    char family[88];
};
static_assert(sizeof(tComUnitInfo) == 504, "the device record is 504 bytes");
static_assert(std::is_trivially_copyable_v<tComUnitInfo>);

// A zero-filled record.
inline tComUnitInfo EmptyRecord() {
    tComUnitInfo record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

// The text of a field, up to its NUL or its width when a NUL is missing.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// Bounded copy: at most N-1 bytes, always NUL-terminated, the rest of the field zeroed.
template <std::size_t N>
void setField(char (&field)[N], std::string_view text) {
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memset(field, 0, N);
    if (length > 0) {  // an empty view may carry no data pointer at all
        std::memcpy(field, text.data(), length);
    }
}

// The record's fields by their names, in record order, for code that handles them alike
// (JSON output, record files, details).
constexpr std::size_t kRecordFieldCount = 13;
extern const char* const kRecordFieldKeys[kRecordFieldCount];

std::string_view recordFieldText(const tComUnitInfo& record, std::size_t index);
void setRecordField(tComUnitInfo& record, std::size_t index, std::string_view text);

}  // namespace nodequest
