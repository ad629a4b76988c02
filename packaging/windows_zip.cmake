# The Windows executables' resources (version, icon, manifest) and the
# download (target package_zip): build/mingw/miniview-<version>-windows.zip,
#   miniview/README.txt, LICENSE.txt, THIRD-PARTY.txt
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
  set_source_files_properties(${resource_dir}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES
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
set(package_stamp ${CMAKE_CURRENT_BINARY_DIR}/stage.stamp)
set(package_zip ${CMAKE_BINARY_DIR}/miniview-${PROJECT_VERSION}-windows.zip)
set(with_source_date ${CMAKE_CURRENT_SOURCE_DIR}/source_date_epoch.sh ${PROJECT_SOURCE_DIR})

# Windows line ends, so every text editor there shows the texts as written.
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
configure_file(windows/README-windows.txt ${readme} @ONLY NEWLINE_STYLE CRLF)
set(licence ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${licence} @ONLY NEWLINE_STYLE CRLF)

# THIRD-PARTY.txt: the notices of what the executables link statically, the
# MinGW-w64 runtime (with winpthreads) and GCC's runtime libraries here, and
# whatever else the build registered.
set(mingw_copyright /usr/share/doc/mingw-w64-x86-64-dev/copyright)
set(gcc_copyright /usr/share/doc/gcc-mingw-w64-base/copyright)
if(NOT EXISTS ${mingw_copyright} OR NOT EXISTS ${gcc_copyright})
  message(FATAL_ERROR "The MinGW-w64 runtime's and GCC's licence texts are missing: "
                      "${mingw_copyright}, ${gcc_copyright}")
endif()
# What the build registered before here is miniview-skin.exe's alone (its
# picture libraries): those notices go after the two runtimes', as the
# file's opening says.
get_property(skin_tool_notices GLOBAL PROPERTY MINIVIEW_THIRD_PARTY_NAMES)
miniview_third_party_notice(NAME "MinGW-w64 runtime and winpthreads" FILE ${mingw_copyright})
# libgcc and libstdc++ are GPL-3 with this exception, which lets a program
# compiled with GCC carry them under its own terms.
miniview_third_party_notice(NAME "GCC runtime libraries (libgcc, libstdc++): GPL-3 with the GCC Runtime Library Exception"
  FILE ${gcc_copyright} FROM "GCC RUNTIME LIBRARY EXCEPTION" TO "requirements of the license of GCC.")
get_property(notice_names GLOBAL PROPERTY MINIVIEW_THIRD_PARTY_NAMES)
if(skin_tool_notices)
  list(REMOVE_ITEM notice_names ${skin_tool_notices})
  list(APPEND notice_names ${skin_tool_notices})
endif()
get_property(notice_depends GLOBAL PROPERTY MINIVIEW_THIRD_PARTY_DEPENDS)
set(notice_manifest "set(notice_names [==[${notice_names}]==])\n")
foreach(name IN LISTS notice_names)
  foreach(field FILE FROM TO)
    get_property(value GLOBAL PROPERTY MINIVIEW_THIRD_PARTY_${field}_${name})
    string(TOLOWER ${field} key)
    string(APPEND notice_manifest "set([==[notice_${key}_${name}]==] [==[${value}]==])\n")
  endforeach()
endforeach()
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/third_party_notices_manifest.cmake CONTENT "${notice_manifest}")
set(third_party ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY.txt)
add_custom_command(
  OUTPUT ${third_party}
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_CURRENT_BINARY_DIR}/third_party_notices_manifest.cmake
          -DOUTPUT=${third_party} -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/third_party_notices.cmake
  DEPENDS ${notice_depends} windows/third_party_notices.cmake
          ${CMAKE_CURRENT_BINARY_DIR}/third_party_notices_manifest.cmake
  COMMENT "Gathering THIRD-PARTY.txt"
  VERBATIM)

# The staged tree the zip and the installer are made from. The download
# carries no debugging symbols: each executable is stripped once (strip
# stamps the PE header with SOURCE_DATE_EPOCH) and every set gets a copy.
set(strip_exe ${CMAKE_COMMAND} -E true)
if(CMAKE_STRIP)
  set(strip_exe ${with_source_date} ${CMAKE_STRIP})
endif()
set(copies)
set(packed miniview samples)
list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:miniview> ${package_root}/miniview.exe)
list(APPEND copies COMMAND ${strip_exe} ${package_root}/miniview.exe)
foreach(set IN LISTS MINIVIEW_SAMPLE_SETS)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}/${set})
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${package_root}/miniview.exe ${package_dir}/${set}/miniview.exe)
  foreach(file IN LISTS MINIVIEW_SET_FILES)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${MINIVIEW_SAMPLES_DIR}/${set}/${file} ${package_dir}/${set}/${file})
  endforeach()
endforeach()
list(APPEND copies COMMAND ${CMAKE_COMMAND} -E rm ${package_root}/miniview.exe)
if(TARGET miniview-skin)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:miniview-skin> ${package_dir}/miniview-skin.exe)
  list(APPEND copies COMMAND ${strip_exe} ${package_dir}/miniview-skin.exe)
  list(APPEND packed miniview-skin)
endif()

add_custom_command(
  OUTPUT ${package_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_root}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${readme} ${package_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${package_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${third_party} ${package_dir}/THIRD-PARTY.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${package_stamp}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS ${packed} ${readme} ${licence} ${third_party}
  COMMENT "Staging the Windows download"
  VERBATIM)

add_custom_command(
  OUTPUT ${package_zip}
  COMMAND ${with_source_date} ${CMAKE_CURRENT_SOURCE_DIR}/windows/make_zip.sh ${package_root} ${package_zip}
  DEPENDS ${package_stamp} windows/make_zip.sh
  COMMENT "Packing miniview-${PROJECT_VERSION}-windows.zip"
  VERBATIM)
add_custom_target(package_zip DEPENDS ${package_zip})
include(windows_installer.cmake)
