# new on a full disk, as the built executable (the Windows one under Wine,
# which reaches the folder through its Z: drive): a small tmpfs is mounted and
# sized so that the disk fills up at each file's boundary in turn; each time
# new exits 1 with the system's reason and the disk is left empty. Mounting
# needs root; elsewhere the test says so and is skipped.
# Run with -DSKIN_TOOL=<exe> -DEMULATOR=<wine or empty> -DWORK_DIR=<a scratch folder>.
set(page 4096)
# The files of a set in the order new copies them, each a whole number of
# pages (two or more) and larger than the last.
set(copied teste0.bmp teste1.bmp teste2.bmp teste3.bmp teste.def miniview)

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  message("new_full_disk: skipped: mounting a small disk needs root")
  return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/mine)
set(index 0)
foreach(name IN LISTS copied)
  math(EXPR size "(${index} + 2) * ${page}")
  string(REPEAT "a" ${size} text)
  file(WRITE ${WORK_DIR}/mine/${name} "${text}")
  math(EXPR index "${index} + 1")
endforeach()

set(disk ${WORK_DIR}/disk)
set(before 0)
set(full 0)
foreach(name IN LISTS copied)
  file(MAKE_DIRECTORY ${disk})
  # Room for the files before this one and all of this one but a page.
  math(EXPR size "${before} + (${full} + 1) * ${page}")
  execute_process(COMMAND mount -t tmpfs -o size=${size} tmpfs ${disk}
    RESULT_VARIABLE mounted ERROR_VARIABLE mount_error)
  if(NOT mounted EQUAL 0)
    if(full EQUAL 0)
      message("new_full_disk: skipped: this system refuses to mount a tmpfs: ${mount_error}")
      return()
    endif()
    message(FATAL_ERROR "mounting the disk for ${name} failed: ${mount_error}")
  endif()
  execute_process(COMMAND ${EMULATOR} ${SKIN_TOOL} new ${disk}/a/b/set --from ${WORK_DIR}/mine
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${disk} ${disk}/* ${disk}/.*)
  execute_process(COMMAND umount ${disk} RESULT_VARIABLE unmounted)
  if(NOT unmounted EQUAL 0)
    execute_process(COMMAND umount -l ${disk})
  endif()
  string(REPLACE "\r" "" all "${out}${err}")
  if(NOT result STREQUAL "1")
    message(SEND_ERROR "full at ${name}: exit status ${result}, wanted 1\n${all}")
  endif()
  # The reason is the system's own: no space (Linux's words, or Windows').
  if(NOT all MATCHES "new: cannot copy [^\n]*${name}: [^\n]*([Nn]o space|not enough space|[Dd]isk full)[^\n]*; [^\n]*set was not made")
    message(SEND_ERROR "full at ${name}: not the reason wanted:\n${all}")
  endif()
  if(left)
    message(SEND_ERROR "full at ${name}: left on the disk: ${left}")
  endif()
  math(EXPR before "${before} + (${full} + 2) * ${page}")
  math(EXPR full "${full} + 1")
endforeach()
