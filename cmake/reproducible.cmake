# The same commit builds to the same executables, wherever it is checked out:
# the Windows linker leaves the PE header's time stamp at 0 instead of the
# time of the link; GCC names source files from the top of the tree in
# __FILE__ and in the debugging information (which the linker's build ID is
# computed over) instead of by the checkout's path. A debugger started at
# the top of the tree finds the sources as before.
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()
