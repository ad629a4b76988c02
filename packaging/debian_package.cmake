# The Debian package, packed by dpkg-deb from the install tree:
#   cmake --build --preset native --target package_deb
# writes build/native/miniview_<version>_<arch>.deb. Installed, it holds
#   /usr/lib/miniview/<set>/{miniview, teste0.bmp, ...}  each sample set in a
#                                     folder of its own, the program in each
#                                     one, all of them hard links of one file
#   /usr/bin/miniview -> ../lib/miniview/<default set>/miniview
#   /usr/bin/miniview-skin
# and the man pages, the desktop entry, the AppStream metainfo, the icons and
# the copyright file. The program finds its five files through the path it
# was started by: a hard link keeps its own folder, and the symbolic link
# resolves to the default set's. (CPack's archives would store six copies.)
set(MINIVIEW_MAINTAINER "miniview maintainers <maintainers@users.noreply.c-seed-738816bb.example>")
set(MINIVIEW_SUMMARY "skinned miniature display for the desktop")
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

# The program once, in the default set's folder; every other set's folder
# gets a hard link to it.
miniview_install_program(miniview ${private_dir}/${MINIVIEW_DEFAULT_SET})
foreach(set IN LISTS MINIVIEW_SAMPLE_SETS)
  if(NOT set STREQUAL MINIVIEW_DEFAULT_SET)
    set(program_dir "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${private_dir}")
    install(CODE "message(STATUS \"Linking: ${program_dir}/${set}/miniview\")
      file(MAKE_DIRECTORY \"${program_dir}/${set}\")
      file(REMOVE \"${program_dir}/${set}/miniview\")
      file(CREATE_LINK \"${program_dir}/${MINIVIEW_DEFAULT_SET}/miniview\" \"${program_dir}/${set}/miniview\")")
  endif()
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

# What software centres show: the AppStream metainfo, its releases those of
# the Debian changelog (each entry's version and date).
set(MINIVIEW_APPSTREAM_ID org.miniview.miniview)
set(MINIVIEW_APPSTREAM_RELEASES "")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS debian/changelog changelog_lines REGEX "^(miniview \\(| -- )")
set(release_version "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^miniview \\(([^)]+)\\)")
    set(release_version ${CMAKE_MATCH_1})
  elseif(release_version AND line MATCHES ">  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND month_names ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      string(PREPEND month 0)
    endif()
    if(day LESS 10)
      string(PREPEND day 0)
    endif()
    string(APPEND MINIVIEW_APPSTREAM_RELEASES
      "    <release version=\"${release_version}\" date=\"${year}-${month}-${day}\"/>\n")
    set(release_version "")
  endif()
endforeach()
string(STRIP "${MINIVIEW_APPSTREAM_RELEASES}" MINIVIEW_APPSTREAM_RELEASES)
string(PREPEND MINIVIEW_APPSTREAM_RELEASES "    ")
string(SUBSTRING "${MINIVIEW_SUMMARY}" 0 1 first_letter)
string(SUBSTRING "${MINIVIEW_SUMMARY}" 1 -1 other_letters)
string(TOUPPER "${first_letter}" first_letter)
set(MINIVIEW_SUMMARY_CAPITALISED "${first_letter}${other_letters}")
configure_file(debian/miniview.metainfo.xml.in ${package_build}/${MINIVIEW_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${package_build}/${MINIVIEW_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
# The hard links between the sets' folders are meant (see above).
install(FILES debian/lintian-overrides DESTINATION share/lintian/overrides RENAME miniview)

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

configure_file(debian/control.in ${package_build}/control @ONLY)
find_program(MINIVIEW_DPKG_DEB dpkg-deb)
find_program(MINIVIEW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT MINIVIEW_DPKG_DEB OR NOT MINIVIEW_DPKG_SHLIBDEPS)
  message(STATUS "No dpkg-deb or dpkg-shlibdeps: the Debian package is left out (scripts/deps.sh test installs them)")
  return()
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(package_deb_file ${CMAKE_BINARY_DIR}/miniview_${PROJECT_VERSION}_${deb_arch}.deb)

set(packed miniview samples)
if(TARGET miniview-skin)
  list(APPEND packed miniview-skin)
endif()
add_custom_target(package_deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/debian/build_deb.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
          ${package_build}/control ${package_deb_file}
  DEPENDS ${packed} ${gzipped} ${icon_stamp}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing miniview_${PROJECT_VERSION}_${deb_arch}.deb"
  VERBATIM)
