# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, for std::thread). The C++ runtime is linked statically, so the
# program and its library need no DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRELO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRELO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRELO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${BRELO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRELO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
