#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/command_file.h"
#include "common/message_catalogue.h"
#include "discovery/packet_codec.h"

namespace nodequest {

// What the start-up needs from a read command file.
struct CommandFileSummary {
    bool formatError = false;               // a section line not followed by its three lines
    std::string buttonName;                 // after "ButtonName:", empty when absent
    std::string header;                     // after "Header:", empty when absent
    std::vector<std::string> sectionNames;  // in file order
};

// The main window's start-up state that the command file decides.
struct CommandColumns {
    bool commandFileMode = false;
    std::vector<std::string> sectionNames;  // the command columns 7, 8, ...
    std::vector<std::string> titles;        // row 0 of the grid
    std::string familyWord = kDefaultFamilyWord;
    std::string buttonCaption;                // `Button2`: the button name in command-file mode
    std::optional<std::string> errorMessage;  // shown once, titled "Error", when the file was malformed
};

// Start-up with the command file: no file gives the eight default columns; a malformed file the same,
// with nothing of its sections kept and the format error message; a good file turns command-file mode on
// with seven columns plus one per section, the button name, and the header (or "Orvantech") as family word.
CommandColumns StartupColumns(const std::optional<CommandFileSummary>& file,
                              const MessageCatalogue& catalogue);

}  // namespace nodequest
