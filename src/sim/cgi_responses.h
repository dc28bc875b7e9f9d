#pragma once

#include <string>
#include <string_view>

namespace nodequest::sim {

// A complete HTTP/1.1 answer that closes the connection; `extraHeaders` end with CRLF each.
std::string HttpAnswer(std::string_view status, std::string_view body, std::string_view extraHeaders = {});

// The firmware listing pages of a device.
std::string FirmwareParameterBody(std::string_view firmware);

// Whether a target is one of the restart or reset pages that answer "OK".
bool IsCommandPage(std::string_view path);

}  // namespace nodequest::sim
