# Runs the cross-built Windows programs under Wine: ctest starts them through
# CMAKE_CROSSCOMPILING_EMULATOR. Each build folder has its own Wine prefix, made when the build
# is configured. Wine runs without a display, its debug channels silenced and without the Mono
# and Gecko installers that a new prefix would otherwise offer.
#
# Where Wine cannot start this build's programs, the tests are not built and ORVANE_WINE_MISSING
# says why (the test command reads it); the build itself goes on.
option(ORVANE_WINE_TESTS "Run the Windows test programs under Wine" ON)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wineBits 64)
  set(wineLoaders wine64)
else()
  set(wineBits 32)
  set(wineLoaders wine)
endif()
set(ORVANE_WINE_MISSING "" CACHE INTERNAL "Why the Windows test programs cannot run here")

if(NOT ORVANE_WINE_TESTS)
  set(ORVANE_WINE_MISSING "ORVANE_WINE_TESTS is off" CACHE INTERNAL "")
  message(STATUS "ORVANE_WINE_TESTS is off: the Windows test programs are not built")
  return()
endif()

# Debian keeps the loaders in /usr/lib/wine; its /usr/bin/wine is a script that prefers wine32.
find_program(ORVANE_WINE NAMES ${wineLoaders} PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ORVANE_WINE NAMES ${wineLoaders})
find_program(ORVANE_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ORVANE_WINESERVER NAMES wineserver)

if(NOT ORVANE_WINE OR NOT ORVANE_WINESERVER)
  set(ORVANE_WINE_MISSING "no ${wineBits}-bit Wine (${wineLoaders}) here" CACHE INTERNAL "")
  message(STATUS "The Windows test programs are not built: ${ORVANE_WINE_MISSING}")
  return()
endif()

set(ORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wineEnvironment ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    WINEPREFIX=${ORVANE_WINE_PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
set(wineRun ${wineEnvironment} ${ORVANE_WINE})

# Whether this Wine starts a program built with this compiler: `wine --version` answers even
# where no Windows program starts (32-bit Wine with i386 programs under an emulator). The first
# program makes the prefix. An emulated Wine fails only after a minute, hence the long timeout.
set(wineProbe ${CMAKE_BINARY_DIR}/wine-probe.exe)
try_compile(wineProbeBuilt SOURCE_FROM_CONTENT wine_probe.cpp "int main() { return 0; }"
  NO_CACHE COPY_FILE ${wineProbe})
if(wineProbeBuilt)
  execute_process(COMMAND ${wineRun} ${wineProbe} TIMEOUT 180 RESULT_VARIABLE wineProbeResult
    OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT wineProbeBuilt OR NOT wineProbeResult EQUAL 0)
  set(ORVANE_WINE_MISSING
    "the ${wineBits}-bit Wine (${ORVANE_WINE}) does not start a Windows program here"
    CACHE INTERNAL "")
  message(STATUS "The Windows test programs are not built: ${ORVANE_WINE_MISSING}")
  return()
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${wineRun})

# Tests that run under Wine require the fixture wine_session.
foreach(action start stop)
  add_test(NAME wine_session_${action}
    COMMAND ${wineEnvironment} ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh ${action}
            ${ORVANE_WINESERVER} ${ORVANE_WINE})
endforeach()
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
