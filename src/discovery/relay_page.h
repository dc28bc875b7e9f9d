#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "discovery/reply_parser.h"

namespace nodequest {

using PageLines = std::vector<std::string>;

// The relay page's lines (line feeds end lines; a carriage return before one is dropped). A page of at
// most 4 lines with one saying "No available items" yields no lines.
PageLines RelayPageLines(std::string_view page);

// Removes the leading BODY, HTML, TABLE, TITLE and TR tags of every line; lines left empty go.
void CleanHtml(PageLines& lines);

// Reads the table rows: line 0 is the header; each later line's td cells fill one grid row and one
// record (model, project, name, IP, port, netmask, MAC), unfiltered and not checked for duplicates.
void PhaseItem(PageLines& lines, DeviceTable& table);

}  // namespace nodequest
