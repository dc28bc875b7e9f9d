/*
 * Escapes one character at a time into a reserved string; bytes from 0x80 up pass unchanged, so
 * UTF-8 sequences survive intact.
 */
#include "common/markup_text.h"

namespace nodequest {

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                // The unsigned cast keeps high bytes out of this test; CR counts as a control
                // character here and becomes a space.
                const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
                escaped += control || c == 0x7f ? ' ' : c;
        }
    }
    return escaped;
}

}  // namespace nodequest
