#include "platform/language_ids.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace nodequest {

LanguageIds HostLanguageIds() {
    std::string systemLocale;
    for (const char* path : {"/etc/default/locale", "/etc/locale.conf"}) {
        std::ifstream file(path);
        if (file) {
            systemLocale.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            break;
        }
    }
    return LanguageIdsOf([](const char* name) { return std::getenv(name); }, systemLocale);
}

}  // namespace nodequest
