# 32-bit Linux (i386) with the build machine's GCC and -m32 (Debian's g++-multilib and the
# libraries' :i386 packages). It compiles the Windows builds' 32-bit code paths (32-bit pointers
# and sizes) for a machine that cannot run 32-bit Windows programs: its programs run there under
# qemu-user, or natively where i386 programs run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# SSE2 arithmetic, as in the 32-bit Windows build; file lengths of 64 bits, so that a file over
# 2 GiB opens and is refused for its length, as on Windows, instead of failing to open.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -D_FILE_OFFSET_BITS=64")

find_program(ORVANE_QEMU_I386 qemu-i386-static)
if(ORVANE_QEMU_I386)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANE_QEMU_I386})
endif()
