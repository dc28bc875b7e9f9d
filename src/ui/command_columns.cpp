/*
 * Builds the main window's start-up column state from an optional command file summary, falling
 * back to the catalogue's caption and the default columns when there is no file or the file is
 * malformed.
 */
#include "ui/command_columns.h"

#include "ui/grid_columns.h"

namespace nodequest {

CommandColumns StartupColumns(const std::optional<CommandFileSummary>& file,
                              const MessageCatalogue& catalogue) {
    CommandColumns columns;
    // The catalogue caption is set first, so both the no-file case and the malformed-file case
    // keep it.
    columns.buttonCaption = catalogue.item(item_key::kGetFwVersion);
    if (file.has_value() && !file->formatError) {
        columns.commandFileMode = true;
        columns.sectionNames = file->sectionNames;
        columns.buttonCaption = file->buttonName;
        // An empty header keeps the default family word.
        if (!file->header.empty()) {
            columns.familyWord = file->header;
        }
    } else if (file.has_value()) {
        columns.errorMessage = kCommandFileFormatError;
    }
    // The titles are derived last, from the mode and sections decided above, so a malformed file
    // yields the eight default titles.
    columns.titles = GridTitles(catalogue, columns.commandFileMode, columns.sectionNames);
    return columns;
}

}  // namespace nodequest
