# The end-to-end scenario list against the Windows build under Wine, and the
# two builds side by side.
#
# The drivers are native programs (they speak Xlib), so the Windows build tree
# cannot build them: the native build builds them, and the Windows build runs
# them against its own staged sample sets. Every launch of the program gets a
# Wine prefix of its own, copied from one prefix booted once for the whole run
# (wineboot -i); only that copy's wineserver is ended afterwards
# (wine/launch_wine.sh).
set(wine_dir ${CMAKE_CURRENT_LIST_DIR}/wine)

if(NOT CMAKE_CROSSCOMPILING)
  # Native build: the side-by-side driver.
  find_package(X11)
  if(MINIVIEW_TESTS AND TARGET X11::Xtst AND TARGET miniview_headless)
    add_executable(wine_parity_tests
      wine/parity_test.cpp
      child_process.cpp
      expected_frames.cpp
      window_probe.cpp
      x_server.cpp
    )
    target_include_directories(wine_parity_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_definitions(wine_parity_tests PRIVATE
      MINIVIEW_WINE_LAUNCHER="${wine_dir}/launch_wine.sh")
    target_link_libraries(wine_parity_tests PRIVATE miniview_headless miniview_skin miniview_ui
      miniview_gfx X11::X11 X11::Xext X11::Xtst GTest::gtest_main GTest::gtest miniview_warnings)
  endif()
  return()
endif()
if(NOT MINIVIEW_WINE)
  return()
endif()

set(native_build "${PROJECT_SOURCE_DIR}/build/native")
set(MINIVIEW_E2E_DRIVER "${native_build}/tests/e2e/e2e_tests"
  CACHE FILEPATH "The native end-to-end driver the Wine runs use")
set(MINIVIEW_PARITY_DRIVER "${native_build}/tests/e2e/wine_parity_tests"
  CACHE FILEPATH "The native driver that runs both builds side by side")
set(MINIVIEW_PARITY_X11_SAMPLES "${native_build}/samples"
  CACHE PATH "The X11 build's staged sample sets, for the side-by-side runs")
set(wine_template ${CMAKE_BINARY_DIR}/wine-e2e-prefix)

add_test(NAME wine_e2e_boot_prefix COMMAND ${wine_dir}/boot_prefix.sh ${wine_template})
add_test(NAME wine_e2e_remove_prefix COMMAND ${CMAKE_COMMAND} -E rm -rf ${wine_template})
set_tests_properties(wine_e2e_boot_prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS "e2e;wine"
  TIMEOUT 300)
set_tests_properties(wine_e2e_remove_prefix PROPERTIES FIXTURES_CLEANUP wine_prefix
  LABELS "e2e;wine")

# The scenarios a GoogleTest driver lists, as SUITE.NAME.
function(miniview_driver_scenarios driver out)
  execute_process(COMMAND ${driver} --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
  set(scenarios)
  if(listed EQUAL 0)
    string(REPLACE "\n" ";" lines "${listing}")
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
  else()
    message(WARNING "${driver} would not list its scenarios")
  endif()
  set(${out} ${scenarios} PARENT_SCOPE)
endfunction()

# Wine takes a few seconds more than the X11 build to show a window, hence the
# stretched deadlines.
set(wine_env
  "MINIVIEW_E2E_SAMPLES=${CMAKE_BINARY_DIR}/samples"
  "MINIVIEW_E2E_EXE=miniview.exe"
  "MINIVIEW_E2E_LAUNCHER=${wine_dir}/launch_wine.sh"
  "MINIVIEW_WINE_TEMPLATE=${wine_template}"
  "MINIVIEW_E2E_TIME_SCALE=3")

function(miniview_add_wine_test test driver scenario)
  add_test(NAME ${test} COMMAND ${driver} --gtest_filter=${scenario})
  set_tests_properties(${test} PROPERTIES
    LABELS "e2e;wine"
    TIMEOUT 300
    FIXTURES_REQUIRED wine_prefix
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    ENVIRONMENT "${ARGN}")
endfunction()

# The scenario list. Under a window manager Wine swaps the Windows border of a
# bordered window for the manager's own frame, whose size is the manager's:
# the designed outer place and size of the still-bordered form after a
# start-up failure can only be seen where Wine draws that border itself, on
# the bare server.
if(EXISTS "${MINIVIEW_E2E_DRIVER}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MINIVIEW_E2E_DRIVER})
  miniview_driver_scenarios(${MINIVIEW_E2E_DRIVER} scenarios)
  foreach(wm none openbox)
    foreach(scenario IN LISTS scenarios)
      if(wm STREQUAL "openbox" AND scenario MATCHES "^Breaks/StartUpFailure\\.")
        continue()
      endif()
      # The drawing counter's own cases start no program: the X11 build runs them.
      if(scenario MATCHES "^Requests/CountedDrawing\\.")
        continue()
      endif()
      miniview_add_wine_test(wine.${scenario}.${wm} ${MINIVIEW_E2E_DRIVER} ${scenario}
        ${wine_env} "MINIVIEW_E2E_WM=${wm}")
    endforeach()
  endforeach()
else()
  message(STATUS "No native end-to-end driver at ${MINIVIEW_E2E_DRIVER}: "
                 "the Wine end-to-end tests are left out (build the native preset first)")
endif()

# Both builds side by side, set by set.
if(EXISTS "${MINIVIEW_PARITY_DRIVER}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MINIVIEW_PARITY_DRIVER})
  miniview_driver_scenarios(${MINIVIEW_PARITY_DRIVER} scenarios)
  foreach(scenario IN LISTS scenarios)
    miniview_add_wine_test(wine.parity.${scenario} ${MINIVIEW_PARITY_DRIVER} ${scenario}
      "MINIVIEW_PARITY_X11_SAMPLES=${MINIVIEW_PARITY_X11_SAMPLES}"
      "MINIVIEW_PARITY_WINE_SAMPLES=${CMAKE_BINARY_DIR}/samples"
      "MINIVIEW_WINE_TEMPLATE=${wine_template}"
      "MINIVIEW_E2E_TIME_SCALE=3")
  endforeach()
else()
  message(STATUS "No side-by-side driver at ${MINIVIEW_PARITY_DRIVER}: the parity runs are left out")
endif()
