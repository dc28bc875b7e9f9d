#pragma once

namespace nodequest {

// True when the standard error stream goes to a terminal, where a progress bar may redraw its line.
bool StandardErrorIsTerminal();

// Standard output and error carry line ends as the program writes them: the Windows C runtime would turn
// each "\n" into "\r\n" and change what scripts reading the output get. Nothing to do elsewhere.
void WriteStandardStreamsUnchanged();

}  // namespace nodequest
