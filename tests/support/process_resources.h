#pragma once

namespace nodequest::test {

// This process's threads, and the sockets, files and other system objects it holds open, counted by the
// system; tests compare them before and after an operation to show it leaves none behind.
long ThreadCount();
long OpenHandleCount();

}  // namespace nodequest::test
