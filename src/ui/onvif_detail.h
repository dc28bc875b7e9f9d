#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "discovery/onvif_rows.h"

namespace nodequest {

// What the detail dialog of an ONVIF row shows, in its order: the names its scopes give, what it declared
// in WS-Discovery, and where and how it answered.
constexpr std::size_t kOnvifDetailCount = 10;
extern const char* const kOnvifDetailCaptions[kOnvifDetailCount];

std::array<std::string, kOnvifDetailCount> OnvifDetailTexts(const OnvifRow& row);

}  // namespace nodequest
