#include "platform/lower_case.h"

#include <windows.h>

namespace nodequest {

// MinGW's std::locale has only the classic locale, whose ctype leaves every letter beyond ASCII alone.
std::wstring LowerCase(std::wstring text, const std::locale& /*locale*/) {
    if (!text.empty()) {
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    }
    return text;
}

}  // namespace nodequest
