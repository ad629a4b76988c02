# miniview-skin's command line: each case runs the executable (under the
# cross build's emulator when there is one) and checks its exit status and what
# it printed. Run with -DSKIN_TOOL=<exe> -DEMULATOR=<wine or empty>
# -DVERSION=<project version> -DSET_DIR=<a sample set>.
set(failures 0)

function(expect_run name status pattern)
  execute_process(COMMAND ${EMULATOR} ${SKIN_TOOL} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" all "${out}${err}")
  if(NOT result STREQUAL "${status}")
    message(SEND_ERROR "${name}: exit status ${result}, wanted ${status}\n${all}")
  elseif(NOT all MATCHES "${pattern}")
    message(SEND_ERROR "${name}: output does not match '${pattern}':\n${all}")
  endif()
  # Wrong use is one line, no more.
  if(status STREQUAL "2")
    string(STRIP "${err}" stripped)
    if(stripped MATCHES "\n" OR NOT out STREQUAL "")
      message(SEND_ERROR "${name}: wrong use gives more than one line:\n${all}")
    endif()
  endif()
endfunction()

expect_run(version 0 "^miniview-skin ${VERSION}\n$" --version)
expect_run(help 0 "usage: miniview-skin.*check DIR.*render DIR.*watch DIR" --help)
expect_run(no_command 2 "no command" )
expect_run(unknown_command 2 "unknown command 'paint'" paint ${SET_DIR})
expect_run(unknown_top_option 2 "unknown option '--colour'" --colour)
expect_run(check_missing_folder 2 "no such folder: ${SET_DIR}/nowhere" check ${SET_DIR}/nowhere)
expect_run(check_no_folder 2 "check: missing folder" check)
expect_run(check_two_folders 2 "unexpected argument" check ${SET_DIR} ${SET_DIR})
expect_run(check_unknown_option 2 "unknown option '--fix'" check ${SET_DIR} --fix)
expect_run(render_missing_out 2 "-o OUT" render ${SET_DIR})
expect_run(render_option_without_value 2 "'-o' needs a value" render ${SET_DIR} -o)
expect_run(render_bad_frames 2 "--frames wants a whole number" render ${SET_DIR} -o x --frames 0)
expect_run(render_frames_not_number 2 "--frames wants a whole number" render ${SET_DIR} -o x --frames=ten)
expect_run(watch_missing_folder 2 "no such folder" watch ${SET_DIR}/nowhere)
