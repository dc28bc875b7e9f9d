#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nodequest {

// The host's languages as Windows numbers them (language identifiers such as 0x409 for US English), for
// the start-up log: the system's default, the user's (formats) and the user interface's.
struct LanguageIds {
    unsigned system = 0;
    unsigned user = 0;
    unsigned userInterface = 0;
};

// The identifier of a POSIX locale name ("de_DE.UTF-8", "pt_BR", "zh_TW.Big5@x"); the C and POSIX locales
// count as US English, a language without an identifier gives 0 (neutral).
unsigned LanguageIdOfLocale(std::string_view locale);

// From the environment (LC_ALL over LANG for the user, LC_ALL over LC_MESSAGES over LANG for the interface)
// and the system's locale file text (its LANG= line, as in /etc/default/locale or /etc/locale.conf).
LanguageIds LanguageIdsOf(const std::function<const char*(const char*)>& environment,
                          std::string_view systemLocaleFile);

// This host's identifiers.
LanguageIds HostLanguageIds();

}  // namespace nodequest
