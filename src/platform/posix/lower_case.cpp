#include "platform/lower_case.h"

namespace nodequest {

std::wstring LowerCase(std::wstring text, const std::locale& locale) {
    std::use_facet<std::ctype<wchar_t>>(locale).tolower(text.data(), text.data() + text.size());
    return text;
}

}  // namespace nodequest
