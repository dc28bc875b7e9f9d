#include "deviceops/reply_text.h"

namespace nodequest {

std::string LineFrom(std::string_view text, std::size_t start, std::size_t limit) {
    if (start >= text.size()) {
        return {};
    }
    const std::string_view rest = text.substr(start);
    return std::string(rest.substr(0, std::min(rest.find('\n'), limit)));
}

bool FirstBodyLine(std::string_view reply, std::size_t limit, std::string& line) {
    const std::size_t blank = reply.find("\r\n\r\n");
    if (blank == std::string_view::npos) {
        return false;
    }
    line = LineFrom(reply, blank + 4, limit);
    return true;
}

std::string UnauthorizedOr(std::string_view reply, const char* otherwise) {
    return Contains(reply, "nauthorized") ? "Unauthorized" : otherwise;
}

}  // namespace nodequest
