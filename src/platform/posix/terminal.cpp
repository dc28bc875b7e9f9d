#include "platform/terminal.h"

#include <unistd.h>

namespace nodequest {

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

void WriteStandardStreamsUnchanged() {}

}  // namespace nodequest
