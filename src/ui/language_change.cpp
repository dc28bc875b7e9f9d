/*
 * Works out a main-window language change from the index of the language box. ChangeLanguage reads
 * the delay from its caption, builds the control changes, refills the shared catalogue and then
 * derives every shown text from the refilled catalogue. The grid's title row is rewritten in
 * place. The order matters: the delay is read before the catalogue changes language.
 */
#include "ui/language_change.h"

#include "discovery/reply_parser.h"
#include "ui/grid_columns.h"
#include "ui/project_filter.h"

namespace nodequest {
namespace {

constexpr std::string_view kMainWindowName = "MainForm";

}  // namespace

std::string_view LanguageForIndex(int index) {
    switch (index) {
        case 1:
            return "Chinese";
        case 2:
            return "French";
        case 3:
            return "Portuguese";
        case 4:
            return "German";
        default:
            return "English";
    }
}

std::vector<PropertyChange> MainWindowLanguage(const LanguageData& languages, std::string_view language,
                                               const std::vector<WindowComponent>& components) {
    std::vector<PropertyChange> changes = ApplyLanguage(languages, language, kMainWindowName, components);
    // These changes are dropped after ApplyLanguage, so the two lists keep their entries.
    std::erase_if(changes, [](const PropertyChange& change) {
        return change.property == "Items.Strings" &&
               (change.component == "ComboBox2" || change.component == "ComboBox4");
    });
    return changes;
}

std::string StatusText(const GridModel& grid, const MessageCatalogue& catalogue) {
    const int lastRow = grid.rowCount() - 1;
    // Only a title row, or an empty IP in the last row, counts as no device. With rowCount 5 and
    // an IP in row 4, the text is "4 " plus the devices-found item.
    if (grid.rowCount() < 2 || grid.cell(kColIp, lastRow).empty()) {
        return catalogue.item(item_key::kNoDeviceFound);
    }
    return std::to_string(lastRow) + " " + catalogue.item(item_key::kDevicesFound);
}

std::string WindowCaption(const MessageCatalogue& catalogue) {
    // NODEQUEST_VERSION is joined as an adjacent string literal, so it must expand to one.
    return catalogue.item(item_key::kProgramName) + " - " NODEQUEST_VERSION;
}

MessageCatalogue MainWindowTexts(const MessageCatalogue& catalogue, const CommandFileTexts& commandFile) {
    // The caller's catalogue keeps its texts; only the copy reads the button name.
    MessageCatalogue copy = catalogue;
    if (commandFile.commandFileMode) {
        copy.setText(CatalogueTable::ItemString, item_key::kGetFwVersion, commandFile.buttonName);
        copy.setText(CatalogueTable::ItemString, item_key::kGettingVersion, commandFile.buttonName);
    }
    return copy;
}

LanguageChangeOutcome ChangeLanguage(int index, std::string_view currentDelayCaption,
                                     const LanguageData& languages,
                                     const std::vector<WindowComponent>& mainWindowComponents,
                                     const CommandFileTexts& commandFile, MessageCatalogue& catalogue,
                                     GridModel& grid) {
    // Read before catalogue.fill, while the catalogue is still in the language of the current
    // caption.
    const DelayTime delay = DelayFromCaption(currentDelayCaption, catalogue);
    LanguageChangeOutcome outcome;
    outcome.language = std::string(LanguageForIndex(index));
    outcome.changes = MainWindowLanguage(languages, outcome.language, mainWindowComponents);
    catalogue.fill(languages, outcome.language);
    outcome.mainWindowTexts = MainWindowTexts(catalogue, commandFile);
    if (commandFile.commandFileMode) {
        // Appended after the language changes, so it wins over any Button2 caption from the
        // language data.
        outcome.changes.push_back({"Button2", "Caption", commandFile.buttonName, {}});
    }
    WriteTitles(grid, GridTitles(catalogue, commandFile.commandFileMode, commandFile.sectionNames));
    // A language change always resets the project filter to all projects.
    outcome.projectFilter = std::string(kAllProjects);
    outcome.statusText = StatusText(grid, catalogue);
    outcome.delayCaption = DelayCaption(delay, catalogue);
    outcome.windowCaption = WindowCaption(catalogue);
    outcome.allNetCard = catalogue.item(item_key::kAllNetCard);
    return outcome;
}

}  // namespace nodequest
