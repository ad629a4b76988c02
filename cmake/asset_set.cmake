# The one table of a set for the build: its five files, in the order start-up
# reads them (skin, screen, scene, sprite, layout), and the sample sets, the
# default first (samples/sets.txt, which run.sh reads too). The program's code
# takes the file names from the header this writes (app/set_file_names.h).
set(MINIVIEW_SET_FILES teste0.bmp teste1.bmp teste2.bmp teste3.bmp teste.def)

file(STRINGS ${PROJECT_SOURCE_DIR}/samples/sets.txt set_lines REGEX "^[a-z]")
set(MINIVIEW_SAMPLE_SETS "")
foreach(line IN LISTS set_lines)
  string(REGEX MATCH "^[a-z0-9_-]+" name "${line}")
  list(APPEND MINIVIEW_SAMPLE_SETS ${name})
endforeach()
list(GET MINIVIEW_SAMPLE_SETS 0 MINIVIEW_DEFAULT_SET)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/sets.txt)

set(MINIVIEW_SET_FILE_NAMES "")
foreach(file IN LISTS MINIVIEW_SET_FILES)
  string(APPEND MINIVIEW_SET_FILE_NAMES "\"${file}\", ")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/src/app/set_file_names.h.in
  ${CMAKE_BINARY_DIR}/generated/app/set_file_names.h @ONLY)
