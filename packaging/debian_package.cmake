# The Debian package, made by CPack's DEB generator:
#   cmake --build --preset native --target package_deb
# writes build/native/miniview_<version>_<arch>.deb. Installed, it holds
#   /usr/lib/miniview/<set>/{miniview, teste0.bmp, ...}  each sample set with
#                                     its own copy of the program beside it
#   /usr/bin/miniview -> ../lib/miniview/<default set>/miniview
#   /usr/bin/miniview-skin
# and the man pages, the desktop entry, the icons and the copyright file. The
# program finds its five files through its own path, which the symbolic link
# resolves to the default set's folder.
set(private_dir lib/miniview)
set(doc_dir share/doc/miniview)
set(package_build ${CMAKE_CURRENT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${package_build})

# Directories as Debian has them, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A stripped binary keeps its build notes; Debian's packages do without them.
function(miniview_install_program target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note \"${installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endfunction()

foreach(set IN LISTS MINIVIEW_SAMPLE_SETS)
  miniview_install_program(miniview ${private_dir}/${set})
  foreach(file IN LISTS MINIVIEW_SET_FILES)
    install(FILES ${MINIVIEW_SAMPLES_DIR}/${set}/${file} DESTINATION ${private_dir}/${set})
  endforeach()
endforeach()

file(MAKE_DIRECTORY ${package_build}/bin)
file(CREATE_LINK ../${private_dir}/${MINIVIEW_DEFAULT_SET}/miniview ${package_build}/bin/miniview SYMBOLIC)
install(FILES ${package_build}/bin/miniview DESTINATION bin)
set(man_pages miniview.1)
if(TARGET miniview-skin)
  miniview_install_program(miniview-skin bin)
  list(APPEND man_pages miniview-skin.1)
endif()

# Man pages and the changelog go in gzip -9n, as Debian ships them.
set(gzipped)
find_program(MINIVIEW_GZIP gzip REQUIRED)
foreach(page IN LISTS man_pages)
  configure_file(debian/${page}.in ${package_build}/${page} @ONLY)
endforeach()
configure_file(debian/changelog ${package_build}/changelog COPYONLY)
file(STRINGS debian/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^miniview \\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "packaging/debian/changelog has no entry for version ${PROJECT_VERSION} on top")
endif()
foreach(source IN LISTS man_pages ITEMS changelog)
  set(out ${package_build}/${source}.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${MINIVIEW_GZIP} -9n -c ${package_build}/${source} > ${out}
    DEPENDS ${package_build}/${source}
    VERBATIM)
  list(APPEND gzipped ${out})
endforeach()
foreach(page IN LISTS man_pages)
  install(FILES ${package_build}/${page}.gz DESTINATION share/man/man1)
endforeach()
install(FILES ${package_build}/changelog.gz debian/copyright DESTINATION ${doc_dir})

# The desktop entry starts the default set; each other set is one of its actions.
set(MINIVIEW_DESKTOP_ACTIONS "")
set(MINIVIEW_DESKTOP_ACTION_GROUPS "")
foreach(set IN LISTS MINIVIEW_SAMPLE_SETS)
  if(set STREQUAL MINIVIEW_DEFAULT_SET)
    continue()
  endif()
  string(APPEND MINIVIEW_DESKTOP_ACTIONS "${set};")
  string(APPEND MINIVIEW_DESKTOP_ACTION_GROUPS
    "\n[Desktop Action ${set}]\nName=Sample set ${set}\nExec=/usr/${private_dir}/${set}/miniview\n")
endforeach()
configure_file(debian/miniview.desktop.in ${package_build}/miniview.desktop @ONLY)
install(FILES ${package_build}/miniview.desktop DESTINATION share/applications)

# The icon at the hicolor theme's usual sizes, drawn from the default skin.
set(icon_dir ${package_build}/icons)
set(icon_stamp ${icon_dir}/.drawn)
if(TARGET make_icon_pngs)
  add_custom_command(
    OUTPUT ${icon_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${icon_dir}
    COMMAND make_icon_pngs ${icon_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${icon_stamp}
    DEPENDS make_icon_pngs
    COMMENT "Drawing the hicolor icons"
    VERBATIM)
  install(DIRECTORY ${icon_dir}/ DESTINATION share/icons/hicolor PATTERN .drawn EXCLUDE)
else()
  message(STATUS "No libpng: the Debian package is left out (scripts/deps.sh test installs it)")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME miniview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "miniview maintainers")
set(CPACK_PACKAGE_CONTACT "miniview maintainers <maintainers@users.noreply.c-seed-738816bb.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinned miniature display for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
"miniview shows one borderless window whose outline follows a skin picture,
like a small device lying on the desktop. Set into the skin is a viewport in
which a scene loops by, scrolls under the arrow keys or turns page by page,
while a small figure moves over it. Drag the device to move it.
.
Everything it shows comes from five files beside the program: four BMP
pictures and a seven-line layout file. The sample sets come installed, each
in its own folder, and miniview-skin makes a new skin folder from one of
them, ready to edit and to run.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the binaries, through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

set(packed miniview samples)
if(TARGET miniview-skin)
  list(APPEND packed miniview-skin)
endif()
add_custom_target(package_deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -G DEB
  DEPENDS ${packed} ${gzipped} ${icon_stamp}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing miniview_${PROJECT_VERSION}.deb"
  VERBATIM)
