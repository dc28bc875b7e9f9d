#pragma once

namespace nodequest {

// Returns once the operator or the system asks this program to end: Ctrl+C, or the termination request a
// service manager or a test sends.
void WaitForStopRequest();

}  // namespace nodequest
