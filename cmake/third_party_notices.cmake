# Notices of the libraries linked statically into the Windows executables,
# gathered into the zip's and the installer's THIRD-PARTY.txt:
#   miniview_third_party_notice(NAME <library> FILE <licence text>
#                               [FROM <first line> TO <last line>]
#                               [DEPENDS <target or file making FILE>...])
# FILE may be made at build time (by the targets named in DEPENDS). FROM and
# TO take only the lines from the first one that starts with FROM to the
# first one after it that starts with TO.
function(miniview_third_party_notice)
  cmake_parse_arguments(PARSE_ARGV 0 notice "" "NAME;FILE;FROM;TO" "DEPENDS")
  if(NOT notice_NAME OR NOT notice_FILE)
    message(FATAL_ERROR "miniview_third_party_notice needs NAME and FILE")
  endif()
  set_property(GLOBAL APPEND PROPERTY MINIVIEW_THIRD_PARTY_NAMES "${notice_NAME}")
  set_property(GLOBAL PROPERTY "MINIVIEW_THIRD_PARTY_FILE_${notice_NAME}" "${notice_FILE}")
  set_property(GLOBAL PROPERTY "MINIVIEW_THIRD_PARTY_FROM_${notice_NAME}" "${notice_FROM}")
  set_property(GLOBAL PROPERTY "MINIVIEW_THIRD_PARTY_TO_${notice_NAME}" "${notice_TO}")
  set_property(GLOBAL APPEND PROPERTY MINIVIEW_THIRD_PARTY_DEPENDS ${notice_FILE} ${notice_DEPENDS})
endfunction()
