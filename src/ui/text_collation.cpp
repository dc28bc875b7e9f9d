#include "ui/text_collation.h"

#include <climits>
#include <stdexcept>
#include <utility>

#include "platform/lower_case.h"

namespace nodequest {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::locale chooseUserLocale() {
    try {
        std::locale user("");
        if (user.name() != "C" && user.name() != "POSIX") {
            return user;
        }
    } catch (const std::runtime_error&) {
    }
    try {
        return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

// The length of the sequence a UTF-8 lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >> 5 == 0x6) {
        return 2;
    }
    if (lead >> 4 == 0xE) {
        return 3;
    }
    return lead >> 3 == 0x1E ? 4 : 0;
}

bool isCharacter(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && code <= static_cast<char32_t>(WCHAR_MAX);
}

// Decodes one character at `at`, advancing past it; a byte that does not start a whole sequence is
// U+FFFD and only that byte is consumed.
char32_t decodeAt(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = sequenceLength(lead);
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[at + index]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code = code << 6 | (next & 0x3F);
    }
    at += length;
    return isCharacter(code) ? code : kReplacement;
}

}  // namespace

const std::locale& UserLocale() {
    static const std::locale locale = chooseUserLocale();
    return locale;
}

TextCollation::TextCollation(const std::locale& locale)
    : m_locale(locale), m_collate(std::use_facet<std::collate<wchar_t>>(m_locale)) {}

std::wstring TextCollation::folded(std::string_view utf8) const {
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        wide.push_back(static_cast<wchar_t>(decodeAt(utf8, at)));
    }
    return LowerCase(std::move(wide), m_locale);
}

int TextCollation::compare(const std::wstring& first, const std::wstring& second) const {
    return m_collate.compare(first.data(), first.data() + first.size(), second.data(),
                             second.data() + second.size());
}

}  // namespace nodequest
