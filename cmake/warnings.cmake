# One warning set for every target of ours; -Werror in CI builds.
add_library(miniview_warnings INTERFACE)
if(MSVC)
  target_compile_options(miniview_warnings INTERFACE /W4 $<$<BOOL:${MINIVIEW_WERROR}>:/WX>)
else()
  target_compile_options(miniview_warnings INTERFACE -Wall -Wextra -Wpedantic
    $<$<BOOL:${MINIVIEW_WERROR}>:-Werror>)
endif()
