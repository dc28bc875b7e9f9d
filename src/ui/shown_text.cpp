/*
 * Cuts trailing CR and LF characters; text made only of breaks becomes empty.
 */
#include "ui/shown_text.h"

namespace nodequest {

std::string_view ShownText(std::string_view text) {
    const std::size_t end = text.find_last_not_of("\r\n");
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace nodequest
