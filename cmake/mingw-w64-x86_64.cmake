# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain (the posix thread model, which
# std::thread and Qt need). Libraries and packages are looked up only under the MinGW sysroot and the
# prefixes the caller adds to CMAKE_FIND_ROOT_PATH, never among the host's Linux libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NODEQUEST_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NODEQUEST_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NODEQUEST_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NODEQUEST_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${NODEQUEST_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
