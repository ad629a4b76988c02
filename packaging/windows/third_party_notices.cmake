# cmake -DMANIFEST=<notices.cmake> -DOUTPUT=<THIRD-PARTY.txt> -P third_party_notices.cmake
#
# Writes THIRD-PARTY.txt, in Windows line ends, from the notices the build
# registered (cmake/third_party_notices.cmake): a heading per library, then
# its licence text as its Debian package records it. MANIFEST sets
# notice_names and, per name, notice_file_<name>, notice_from_<name> and
# notice_to_<name>.
include(${MANIFEST})
set(rule "------------------------------------------------------------------------------")
# The first two are the runtimes every executable links; any after them are
# miniview-skin.exe's own.
set(text "Third-party software in miniview for Windows
============================================

miniview.exe and miniview-skin.exe are linked statically with the MinGW-w64
runtime and GCC's runtime libraries, whose licences ask that their notices
below go with the programs.
")
list(LENGTH notice_names notice_count)
if(notice_count GREATER 2)
  string(APPEND text "
miniview-skin.exe also links the libraries whose notices follow those two.
")
endif()
string(APPEND text "
miniview itself is under the MIT licence (LICENSE.txt).
")
foreach(name IN LISTS notice_names)
  file(READ "${notice_file_${name}}" notice)
  string(REPLACE "\r\n" "\n" notice "${notice}")
  if(notice_from_${name})
    string(FIND "${notice}" "\n${notice_from_${name}}" first)
    if(first LESS 0)
      message(FATAL_ERROR "${notice_file_${name}} has no line starting '${notice_from_${name}}'")
    endif()
    math(EXPR first "${first} + 1")
    string(SUBSTRING "${notice}" ${first} -1 notice)
    string(FIND "${notice}" "\n${notice_to_${name}}" last)
    if(last LESS 0)
      message(FATAL_ERROR "${notice_file_${name}} has no line starting '${notice_to_${name}}'")
    endif()
    math(EXPR last "${last} + 1")
    string(SUBSTRING "${notice}" ${last} -1 rest)
    string(FIND "${rest}" "\n" line_end)
    if(line_end GREATER_EQUAL 0)
      math(EXPR last "${last} + ${line_end}")
      string(SUBSTRING "${notice}" 0 ${last} notice)
    endif()
  endif()
  string(STRIP "${notice}" notice)
  string(APPEND text "\n${rule}\n${name}\n${rule}\n\n${notice}\n")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
