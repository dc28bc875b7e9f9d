#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/grid_model.h"
#include "common/language_data.h"
#include "common/message_catalogue.h"
#include "ui/delay_caption.h"
#include "ui/language_apply.h"

namespace nodequest {

// The language of a language-box index: 1 Chinese, 2 French, 3 Portuguese, 4 German, else English.
std::string_view LanguageForIndex(int index);

// The language box lists each language by its own name, in every language, so that a reader of any of
// them finds the way back.
inline constexpr std::string_view kLanguageOwnNames[] = {"English", "中文", "Français", "Português",
                                                         "Deutsch"};

// What applying a language changes in the main window: what the language data gives, except the lists of
// the protocol box (`ComboBox2`, protocol names are not words of a language) and of the language box
// (`ComboBox4`, its own names above), which keep their entries.
std::vector<PropertyChange> MainWindowLanguage(const LanguageData& languages, std::string_view language,
                                               const std::vector<WindowComponent>& components);

// "0 device(s) found!" when the grid has no device row or its last row has no IP, else "<n> device(s)
// found!".
std::string StatusText(const GridModel& grid, const MessageCatalogue& catalogue);

// The main window's caption after a language change: the program name and " - <version>".
std::string WindowCaption(const MessageCatalogue& catalogue);

// The command-file state the main window keeps for the language change.
struct CommandFileTexts {
    bool commandFileMode = false;
    std::string buttonName;
    std::vector<std::string> sectionNames;
};

// Everything a language change gives the main window to show.
struct LanguageChangeOutcome {
    std::string language;
    std::vector<PropertyChange> changes;  // to apply to the main window's controls, in order
    MessageCatalogue mainWindowTexts;     // the main window's copy of the catalogue
    std::string delayCaption;
    std::string statusText;
    std::string windowCaption;
    std::string allNetCard;
    std::string projectFilter;
};

// The language change of the language box without its widgets: picks the language for the index,
// applies it to the main window's components, fills the catalogue, refreshes the main-window copy (in
// command-file mode the button name replaces the firmware-query texts and captions `Button2`), writes the
// titles into the grid's row 0, and works out the status text, delay caption and window caption.
LanguageChangeOutcome ChangeLanguage(int index, std::string_view currentDelayCaption,
                                     const LanguageData& languages,
                                     const std::vector<WindowComponent>& mainWindowComponents,
                                     const CommandFileTexts& commandFile, MessageCatalogue& catalogue,
                                     GridModel& grid);

// The main window's copy of the catalogue: in command-file mode the firmware-query texts read the button
// name.
MessageCatalogue MainWindowTexts(const MessageCatalogue& catalogue, const CommandFileTexts& commandFile);

}  // namespace nodequest
