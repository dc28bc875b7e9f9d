#include "platform/terminal.h"

#include <windows.h>

namespace nodequest {

// A console answers GetConsoleMode; a pipe, a file or no standard error at all does not.
bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace nodequest
