# 32-bit Windows with Debian's MinGW-w64 cross compiler (g++-mingw-w64-i686-posix).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ORVANE_MINGW_TARGET i686-w64-mingw32)
# Floating-point arithmetic in SSE2 registers, as on x86-64: the x87 unit's extended precision
# would make a float result depend on whether the compiler kept it in a register.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
