# The picture libraries of miniview-skin (render writes PNG and animated WebP,
# its tests read them back): libpng, and libwebp with its demux part,
# as one target, miniview_image_libs.
#   Linux: Debian's own, found with pkg-config (libpng-dev, libwebp-dev).
#   Windows: built from Debian's source packages for the MinGW toolchain by
#     scripts/windows_image_libs.sh into build/<preset>/image-libs, and linked
#     statically with Debian's MinGW zlib (libz-mingw-w64-dev). Their licence
#     texts land in image-libs/licenses (MINIVIEW_IMAGE_LIBS_LICENSES) for the
#     zip.
# Where they are missing (./run.sh installs neither) the target does not
# exist, and miniview-skin is built without render.
# What brings them, for the messages of a build without them.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(MINIVIEW_IMAGE_LIBS_HINT "configure the Windows build with -DMINIVIEW_WINDOWS_IMAGE_LIBS=ON")
else()
  set(MINIVIEW_IMAGE_LIBS_HINT "install the Debian packages libpng-dev libwebp-dev, then build again")
endif()
if(WIN32 AND CMAKE_CROSSCOMPILING)
  option(MINIVIEW_WINDOWS_IMAGE_LIBS
    "Build libpng and libwebp from Debian's source packages, so miniview-skin.exe has render" ON)
  if(NOT MINIVIEW_WINDOWS_IMAGE_LIBS)
    return()
  endif()
  set(image_libs_dir ${CMAKE_BINARY_DIR}/image-libs)
  set(image_libs_prefix ${image_libs_dir}/prefix)
  set(MINIVIEW_IMAGE_LIBS_LICENSES ${image_libs_dir}/licenses)
  find_library(MINIVIEW_MINGW_ZLIB NAMES libz.a REQUIRED)

  # Dependencies first is the order a static link needs.
  set(image_lib_names webpdemux webp png16)
  set(image_lib_files)
  foreach(name IN LISTS image_lib_names)
    list(APPEND image_lib_files ${image_libs_prefix}/lib/lib${name}.a)
  endforeach()
  set(image_lib_notices zlib libpng libwebp libwebp-PATENTS libjpeg-turbo giflib)
  set(image_lib_jpeg ${image_libs_prefix}/lib/libjpeg.a)
  set(image_lib_gif ${image_libs_prefix}/lib/libgif.a)
  set(image_lib_notice_files)
  foreach(name IN LISTS image_lib_notices)
    list(APPEND image_lib_notice_files ${MINIVIEW_IMAGE_LIBS_LICENSES}/${name}.txt)
  endforeach()
  set(build_script ${PROJECT_SOURCE_DIR}/scripts/windows_image_libs.sh)
  # The script fetches once and builds again only what changed; it runs when
  # it or the toolchain file is newer than its last run.
  add_custom_command(
    OUTPUT ${image_libs_dir}/built.stamp
    BYPRODUCTS ${image_lib_files} ${image_lib_jpeg} ${image_lib_gif} ${image_lib_notice_files}
    COMMAND ${build_script} ${image_libs_dir} ${CMAKE_TOOLCHAIN_FILE}
    COMMAND ${CMAKE_COMMAND} -E touch ${image_libs_dir}/built.stamp
    DEPENDS ${build_script} ${CMAKE_TOOLCHAIN_FILE}
    USES_TERMINAL
    COMMENT "libpng and libwebp for Windows, from Debian's source packages"
    VERBATIM)
  add_custom_target(windows_image_libs DEPENDS ${image_libs_dir}/built.stamp)

  # The headers are there only once the script has run.
  file(MAKE_DIRECTORY ${image_libs_prefix}/include)
  add_library(miniview_image_libs INTERFACE)
  target_include_directories(miniview_image_libs SYSTEM INTERFACE ${image_libs_prefix}/include)
  target_link_libraries(miniview_image_libs INTERFACE ${image_lib_files} ${MINIVIEW_MINGW_ZLIB})
  add_dependencies(miniview_image_libs windows_image_libs)
  # JPEG and GIF, for import only, from the same script.
  add_library(miniview_jpeg INTERFACE)
  target_include_directories(miniview_jpeg SYSTEM INTERFACE ${image_libs_prefix}/include)
  target_link_libraries(miniview_jpeg INTERFACE ${image_lib_jpeg})
  add_dependencies(miniview_jpeg windows_image_libs)
  add_library(miniview_gif INTERFACE)
  target_include_directories(miniview_gif SYSTEM INTERFACE ${image_libs_prefix}/include)
  target_link_libraries(miniview_gif INTERFACE ${image_lib_gif})
  add_dependencies(miniview_gif windows_image_libs)

  # Their licences go with miniview-skin.exe, in the zip's THIRD-PARTY.txt.
  foreach(name IN ITEMS zlib libpng libwebp)
    miniview_third_party_notice(NAME "${name}"
      FILE ${MINIVIEW_IMAGE_LIBS_LICENSES}/${name}.txt DEPENDS windows_image_libs)
  endforeach()
  miniview_third_party_notice(NAME "libwebp: additional IP rights grant (patents)"
    FILE ${MINIVIEW_IMAGE_LIBS_LICENSES}/libwebp-PATENTS.txt DEPENDS windows_image_libs)
  foreach(name IN ITEMS libjpeg-turbo giflib)
    miniview_third_party_notice(NAME "${name}"
      FILE ${MINIVIEW_IMAGE_LIBS_LICENSES}/${name}.txt DEPENDS windows_image_libs)
  endforeach()
elseif(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  # JPEG, for import only (libjpeg62-turbo-dev); without it import refuses JPEG.
  pkg_check_modules(MINIVIEW_JPEG IMPORTED_TARGET GLOBAL libjpeg)
  if(MINIVIEW_JPEG_FOUND)
    add_library(miniview_jpeg INTERFACE)
    target_link_libraries(miniview_jpeg INTERFACE PkgConfig::MINIVIEW_JPEG)
  endif()
  # GIF, for import only (libgif-dev, which has no pkg-config file).
  find_package(GIF 5)
  if(GIF_FOUND)
    add_library(miniview_gif INTERFACE)
    target_link_libraries(miniview_gif INTERFACE GIF::GIF)
  endif()
  pkg_check_modules(MINIVIEW_IMAGE_LIBS IMPORTED_TARGET GLOBAL libpng libwebp libwebpdemux)
  if(MINIVIEW_IMAGE_LIBS_FOUND)
    add_library(miniview_image_libs INTERFACE)
    target_link_libraries(miniview_image_libs INTERFACE PkgConfig::MINIVIEW_IMAGE_LIBS)
  else()
    message(WARNING "libpng or libwebp not found: miniview-skin is built without render, and its import "
                    "reads BMP pictures only. To have them, install the Debian packages libpng-dev libwebp-dev "
                    "(sudo apt-get install libpng-dev libwebp-dev; scripts/deps.sh test installs them too) and "
                    "configure again.")
  endif()
endif()
