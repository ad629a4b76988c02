# The Windows executables' resources (version, icon, manifest) and the
# download (target package_zip): build/mingw/miniview-<version>-windows.zip,
#   miniview/README.txt
#   miniview/miniview-skin.exe
#   miniview/<set>/{miniview.exe, teste0.bmp, ...}   every sample set
set(resource_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(icon ${CMAKE_BINARY_DIR}/icons/miniview.ico)

# The resources of one executable, built from the templates in windows/.
function(miniview_add_resources target description)
  set(MINIVIEW_RC_NAME ${target})
  set(MINIVIEW_RC_DESCRIPTION ${description})
  set(MINIVIEW_RC_ICON ${icon})
  set(MINIVIEW_RC_MANIFEST ${resource_dir}/${target}.manifest)
  configure_file(windows/miniview.manifest.in ${MINIVIEW_RC_MANIFEST} @ONLY)
  configure_file(windows/version.rc.in ${resource_dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${resource_dir}/${target}.rc)
  set_source_files_properties(${resource_dir}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${icon};${MINIVIEW_RC_MANIFEST}")
  add_dependencies(${target} program_icon_ico)
endfunction()

if(NOT TARGET program_icon_ico)
  message(STATUS "No emulator to draw the icon with: the executables carry no resources and there is no zip")
  return()
endif()
miniview_add_resources(miniview "miniview, a skinned miniature display")
if(TARGET miniview-skin)
  miniview_add_resources(miniview-skin "miniview-skin, the skin makers' command for miniview")
endif()

set(package_root ${CMAKE_CURRENT_BINARY_DIR}/stage)
set(package_dir ${package_root}/miniview)
set(package_zip ${CMAKE_BINARY_DIR}/miniview-${PROJECT_VERSION}-windows.zip)

# Windows line ends, so every text editor there shows the README as written.
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
configure_file(windows/README-windows.txt ${readme} @ONLY NEWLINE_STYLE CRLF)

# The download carries no debugging symbols.
set(strip_exe)
if(CMAKE_STRIP)
  set(strip_exe ${CMAKE_STRIP})
endif()
set(copies)
set(packed miniview samples)
foreach(set IN LISTS MINIVIEW_SAMPLE_SETS)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}/${set})
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:miniview> ${package_dir}/${set}/miniview.exe)
  if(strip_exe)
    list(APPEND copies COMMAND ${strip_exe} ${package_dir}/${set}/miniview.exe)
  endif()
  foreach(file IN LISTS MINIVIEW_SET_FILES)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${MINIVIEW_SAMPLES_DIR}/${set}/${file} ${package_dir}/${set}/${file})
  endforeach()
endforeach()
if(TARGET miniview-skin)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:miniview-skin> ${package_dir}/miniview-skin.exe)
  if(strip_exe)
    list(APPEND copies COMMAND ${strip_exe} ${package_dir}/miniview-skin.exe)
  endif()
  list(APPEND packed miniview-skin)
endif()

add_custom_command(
  OUTPUT ${package_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_root}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${readme} ${package_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${package_zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_root}
          ${CMAKE_COMMAND} -E tar cf ${package_zip} --format=zip miniview
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS ${packed} ${readme}
  COMMENT "Packing miniview-${PROJECT_VERSION}-windows.zip"
  VERBATIM)
add_custom_target(package_zip DEPENDS ${package_zip})
