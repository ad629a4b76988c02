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

# The scenario list, read from the driver now; the configure step runs again
# whenever the driver changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MINIVIEW_E2E_DRIVER})
execute_process(COMMAND ${MINIVIEW_E2E_DRIVER} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  message(WARNING "The end-to-end driver ${MINIVIEW_E2E_DRIVER} would not list its scenarios")
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(scenarios)
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" name)
  if(name STREQUAL "" OR name MATCHES "^Running main")
    continue()
  endif()
  if(line MATCHES "^[^ ]")
    set(suite "${name}")
  else()
    list(APPEND scenarios "${suite}${name}")
  endif()
endforeach()

# Wine takes a few seconds more than the X11 build to show a window, hence the
# stretched deadlines.
# Under a window manager Wine swaps the Windows border of a bordered window for
# the manager's own frame, whose size is the manager's: the designed outer
# place and size of the still-bordered form after a start-up failure can only
# be seen where Wine draws that border itself, on the bare server.
set(bordered_form_scenarios "^Breaks/StartupFailure\\.")
foreach(wm none openbox)
  foreach(scenario IN LISTS scenarios)
    if(wm STREQUAL "openbox" AND scenario MATCHES "${bordered_form_scenarios}")
      continue()
    endif()
    set(test wine.${scenario}.${wm})
    add_test(NAME ${test} COMMAND ${MINIVIEW_E2E_DRIVER} --gtest_filter=${scenario})
    set_tests_properties(${test} PROPERTIES
      LABELS "e2e;wine"
      TIMEOUT 300
      FIXTURES_REQUIRED wine_prefix
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
      ENVIRONMENT "MINIVIEW_E2E_WM=${wm};MINIVIEW_E2E_SAMPLES=${CMAKE_BINARY_DIR}/samples;MINIVIEW_E2E_EXE=miniview.exe;MINIVIEW_E2E_LAUNCHER=${wine_dir}/launch_wine.sh;MINIVIEW_WINE_TEMPLATE=${wine_template};MINIVIEW_E2E_TIME_SCALE=3")
  endforeach()
endforeach()
