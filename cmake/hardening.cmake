# The hardening Debian builds its packages with: fortified C library calls in
# optimised builds, and a relocation table made read-only before main runs.
if(NOT WIN32 AND NOT MINIVIEW_SANITIZE AND NOT MINIVIEW_FUZZ)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
