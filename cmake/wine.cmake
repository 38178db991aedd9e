# Runs the cross-built Windows programs under Wine: gtest_discover_tests and ctest start them
# through CMAKE_CROSSCOMPILING_EMULATOR. Each build folder has its own Wine prefix, made once
# before the first program runs. Wine runs without a display, its debug channels silenced and
# without the Mono and Gecko installers that a new prefix would otherwise offer.
option(ORVANE_WINE_TESTS "Run the Windows test programs under Wine" ON)
if(NOT ORVANE_WINE_TESTS)
  message(STATUS "ORVANE_WINE_TESTS is off: the Windows test programs are not built")
  return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wineLoaders wine64)
else()
  set(wineLoaders wine)
endif()
# Debian keeps the loaders in /usr/lib/wine; its /usr/bin/wine is a script that prefers wine32.
find_program(ORVANE_WINE NAMES ${wineLoaders} PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ORVANE_WINE NAMES ${wineLoaders})
find_program(ORVANE_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ORVANE_WINESERVER NAMES wineserver)

if(NOT ORVANE_WINE OR NOT ORVANE_WINESERVER)
  message(STATUS "Wine (${wineLoaders}) not found: the Windows test programs cannot run here")
  return()
endif()

set(ORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wineEnvironment ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    WINEPREFIX=${ORVANE_WINE_PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
set(wineRun ${wineEnvironment} ${ORVANE_WINE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${wineRun})

set(winePrefixStamp ${CMAKE_BINARY_DIR}/wine-prefix.stamp)
add_custom_command(OUTPUT ${winePrefixStamp}
  COMMAND ${wineRun} wineboot --init
  COMMAND ${CMAKE_COMMAND} -E touch ${winePrefixStamp}
  COMMENT "Making the Wine prefix")
add_custom_target(orvane_wine_prefix DEPENDS ${winePrefixStamp})

# Tests that run under Wine require the fixture wine_session.
foreach(action start stop)
  add_test(NAME wine_session_${action}
    COMMAND ${wineEnvironment} ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh ${action}
            ${ORVANE_WINESERVER} ${ORVANE_WINE})
endforeach()
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
