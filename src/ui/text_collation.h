#pragma once

#include <locale>
#include <string>
#include <string_view>

namespace nodequest {

// The locale the operator's environment asks for. A plain C locale asks for nothing in particular, and a
// locale this system lacks cannot be had: both give C.UTF-8 where it exists, so that letters beyond ASCII
// still have a case, else the classic locale.
const std::locale& UserLocale();

// Case-insensitive order of UTF-8 texts in one locale: the texts are folded to lower case by the locale's
// character rules and ordered by its collation. Bytes that are not UTF-8 count as U+FFFD.
class TextCollation {
  public:
    explicit TextCollation(const std::locale& locale);

    // The text as the order sees it.
    std::wstring folded(std::string_view utf8) const;
    // Below 0, 0 or above 0 as the first folded text sorts before, with or after the second.
    int compare(const std::wstring& first, const std::wstring& second) const;

  private:
    std::locale m_locale;
    const std::collate<wchar_t>& m_collate;
};

}  // namespace nodequest
