# The Windows build runs its programs under Wine in a prefix of its own,
# inside the build tree, whatever WINEPREFIX the caller has, and nothing but
# the program's own output reaches the caller. Run with -DEMULATOR=<the
# build's emulator> -DPROGRAM=<an exe> -DBUILD_PREFIX=<the build's prefix>
# -DWORK_DIR=<a scratch folder>.
file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{WINEPREFIX} ${WORK_DIR}/callers-prefix)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --version
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the program failed under the build's Wine (${result}):\n${out}${err}")
endif()
if(EXISTS ${WORK_DIR}/callers-prefix)
  message(SEND_ERROR "the build's Wine used the caller's WINEPREFIX")
endif()
if(NOT EXISTS ${BUILD_PREFIX}/system.reg)
  message(SEND_ERROR "no Wine prefix of the build's own at ${BUILD_PREFIX}")
endif()
string(REPLACE "\r" "" out "${out}")
if(NOT out MATCHES "^miniview-skin [0-9.]+\n$" OR NOT err STREQUAL "")
  message(SEND_ERROR "more than the program's own output:\n${out}${err}")
endif()
