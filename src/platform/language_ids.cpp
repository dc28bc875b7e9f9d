#include "platform/language_ids.h"

#include <sstream>

namespace nodequest {
namespace {

struct LocaleId {
    std::string_view locale;  // "ll_CC", or "ll" for the language's default country
    unsigned id;
};

constexpr LocaleId kLocaleIds[] = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0c09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en", 0x0409},    {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh_HK", 0x0c04},
    {"zh_SG", 0x1004}, {"zh_MO", 0x1404}, {"zh", 0x0804},    {"fr_FR", 0x040c}, {"fr_BE", 0x080c},
    {"fr_CA", 0x0c0c}, {"fr_CH", 0x100c}, {"fr_LU", 0x140c}, {"fr", 0x040c},    {"pt_BR", 0x0416},
    {"pt_PT", 0x0816}, {"pt", 0x0416},    {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0c07},
    {"de_LU", 0x1007}, {"de_LI", 0x1407}, {"de", 0x0407},    {"es_ES", 0x0c0a}, {"es_MX", 0x080a},
    {"es", 0x0c0a},    {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"it", 0x0410},    {"nl_NL", 0x0413},
    {"nl_BE", 0x0813}, {"nl", 0x0413},    {"ja", 0x0411},    {"ko", 0x0412},    {"ru", 0x0419},
    {"pl", 0x0415},    {"cs", 0x0405},    {"da", 0x0406},    {"el", 0x0408},    {"fi", 0x040b},
    {"hu", 0x040e},    {"nb", 0x0414},    {"sv", 0x041d},    {"tr", 0x041f},    {"uk", 0x0422},
    {"vi", 0x042a},    {"th", 0x041e},    {"ar", 0x0401},    {"he", 0x040d},
};

constexpr unsigned kUsEnglish = 0x0409;

unsigned idOf(std::string_view locale) {
    for (const LocaleId& entry : kLocaleIds) {
        if (entry.locale == locale) {
            return entry.id;
        }
    }
    return 0;
}

// The first of the variables that is set and not empty, as the C library chooses a locale category.
std::string_view firstSet(const std::function<const char*(const char*)>& environment,
                          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string langLine(std::string_view fileText) {
    std::istringstream lines{std::string(fileText)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("LANG=", 0) == 0) {
            std::string value = line.substr(5);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

}  // namespace

unsigned LanguageIdOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return kUsEnglish;
    }
    const unsigned exact = idOf(locale);
    return exact != 0 ? exact : idOf(locale.substr(0, locale.find('_')));
}

LanguageIds LanguageIdsOf(const std::function<const char*(const char*)>& environment,
                          std::string_view systemLocaleFile) {
    return {LanguageIdOfLocale(langLine(systemLocaleFile)),
            LanguageIdOfLocale(firstSet(environment, {"LC_ALL", "LANG"})),
            LanguageIdOfLocale(firstSet(environment, {"LC_ALL", "LC_MESSAGES", "LANG"}))};
}

}  // namespace nodequest
