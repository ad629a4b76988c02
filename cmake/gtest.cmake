# Natively we use the installed GoogleTest; for the cross build we compile the
# sources Debian ships in /usr/src/googletest with the cross compiler.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  set(MINIVIEW_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MINIVIEW_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Newer GoogleTest sources define these aliases themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
  endif()
else()
  find_package(GTest REQUIRED)
endif()

# miniview_add_unit_test(NAME SOURCES... LIBS ... [ALONE FILTER])
# ALONE names (as a GoogleTest filter) the tests that must not run beside any
# other, such as those that need the keyboard of the one desktop that all of
# the Windows build's tests share.
function(miniview_add_unit_test name)
  cmake_parse_arguments(ARG "" "ALONE" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gtest miniview_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    MINIVIEW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MINIVIEW_TESTDATA_DIR="${MINIVIEW_TESTDATA_DIR}")
  if(CMAKE_CROSSCOMPILING)
    target_link_options(${name} PRIVATE -static)
  endif()
  # A test's name in ctest is its GoogleTest name ("Suite/Test.Case/RowName"), so
  # `ctest -R` and `--gtest_filter` pick one table row by the same name; every
  # table names its rows.
  set(discovery DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES)
  if(CMAKE_CROSSCOMPILING)
    # Under Wine, list the tests when ctest runs (in the build's own prefix,
    # cmake/run_under_wine.sh), not at build time.
    list(APPEND discovery DISCOVERY_MODE PRE_TEST)
  endif()
  if(ARG_ALONE)
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "-${ARG_ALONE}" PROPERTIES LABELS unit)
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "${ARG_ALONE}" PROPERTIES LABELS unit RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} ${discovery} PROPERTIES LABELS unit)
  endif()
endfunction()
