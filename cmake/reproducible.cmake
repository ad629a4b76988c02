# The same commit builds to the same executables: the Windows linker leaves
# the PE header's time stamp at 0 instead of the time of the link, and
# __FILE__ names source files from the top of the tree, not the builder's
# checkout path.
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
