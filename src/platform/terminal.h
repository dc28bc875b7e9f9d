#pragma once

namespace nodequest {

// True when the standard error stream goes to a terminal, where a progress bar may redraw its line.
bool StandardErrorIsTerminal();

}  // namespace nodequest
