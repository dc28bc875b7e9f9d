#include "platform/language_ids.h"

#include <windows.h>

namespace nodequest {

// Windows numbers its languages this way itself.
LanguageIds HostLanguageIds() {
    return {::GetSystemDefaultLangID(), ::GetUserDefaultLangID(), ::GetUserDefaultUILanguage()};
}

}  // namespace nodequest
