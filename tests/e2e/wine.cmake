# The end-to-end scenario list against the Windows build under Wine.
#
# The driver is a native program (it speaks Xlib), so the Windows build tree
# cannot build it: it runs the native build's driver against its own staged
# sample sets. Every launch of the program gets a Wine prefix of its own, copied
# from one prefix booted once for the whole run (wineboot -i); only that copy's
# wineserver is ended afterwards (wine/launch_wine.sh).
if(NOT CMAKE_CROSSCOMPILING OR NOT MINIVIEW_WINE)
  return()
endif()

set(MINIVIEW_E2E_DRIVER "${PROJECT_SOURCE_DIR}/build/native/tests/e2e/e2e_tests"
  CACHE FILEPATH "The native end-to-end driver the Wine runs use")
if(NOT EXISTS "${MINIVIEW_E2E_DRIVER}")
  message(STATUS "No native end-to-end driver at ${MINIVIEW_E2E_DRIVER}: "
                 "the Wine end-to-end tests are left out (build the native preset first)")
  return()
endif()

set(wine_dir ${CMAKE_CURRENT_LIST_DIR}/wine)
set(wine_template ${CMAKE_BINARY_DIR}/wine-e2e-prefix)

add_test(NAME wine_e2e_boot_prefix COMMAND ${wine_dir}/boot_prefix.sh ${wine_template})
add_test(NAME wine_e2e_remove_prefix COMMAND ${CMAKE_COMMAND} -E rm -rf ${wine_template})
set_tests_properties(wine_e2e_boot_prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS "e2e;wine"
  TIMEOUT 300)
set_tests_properties(wine_e2e_remove_prefix PROPERTIES FIXTURES_CLEANUP wine_prefix
  LABELS "e2e;wine")

# The driver as a host program: no emulator in front of it.
add_executable(miniview_e2e_driver IMPORTED)
set_target_properties(miniview_e2e_driver PROPERTIES
  IMPORTED_LOCATION ${MINIVIEW_E2E_DRIVER}
  CROSSCOMPILING_EMULATOR "")

# Wine takes a few seconds more than the X11 build to show a window.
foreach(wm none openbox)
  gtest_discover_tests(miniview_e2e_driver
    TEST_PREFIX "wine."
    TEST_SUFFIX ".${wm}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "e2e;wine" TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
               ENVIRONMENT "MINIVIEW_E2E_WM=${wm};MINIVIEW_E2E_SAMPLES=${CMAKE_BINARY_DIR}/samples;MINIVIEW_E2E_EXE=miniview.exe;MINIVIEW_E2E_LAUNCHER=${wine_dir}/launch_wine.sh;MINIVIEW_WINE_TEMPLATE=${wine_template};MINIVIEW_E2E_TIME_SCALE=3")
endforeach()
