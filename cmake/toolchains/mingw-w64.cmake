# Shared part of the MinGW-w64 cross toolchains; the including file sets ORVANE_MINGW_TARGET
# (the compilers' target triple) and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: GCC 12's win32 model has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${ORVANE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVANE_MINGW_TARGET}-windres)
set(CMAKE_OBJDUMP ${ORVANE_MINGW_TARGET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVANE_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW runtime (libgcc, libstdc++, winpthread) is linked in, so that no MinGW DLL has to
# lie beside the plug-in or the test programs.
set(ORVANE_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${ORVANE_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${ORVANE_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${ORVANE_MINGW_STATIC_RUNTIME}")
