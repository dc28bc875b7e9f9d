// The settings file as the start-up reads it, and the text written back from what it yielded.
#include "fuzz_input.h"
#include "ui/settings_file.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log log;
    Settings settings;
    ReadSettingsText(fuzz::AsText(data, size), settings, log);
    fuzz::Require(settings.languageIndex >= -1 && settings.languageIndex < kLanguageCount);
    SettingsText(settings);
    return 0;
}
