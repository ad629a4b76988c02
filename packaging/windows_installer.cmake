# The Windows installer (target package_msi), made with wixl from the staged
# tree of the zip: build/mingw/miniview-<version>-windows.msi. It installs for
# the user alone, with no elevation, into the user's programs folder
# (%LOCALAPPDATA%\Programs\miniview, the sets in folders of their own as in
# the zip) and adds a Start-menu folder: one shortcut per sample set and one
# to a command prompt for miniview-skin.
find_program(MINIVIEW_WIXL wixl)
find_program(MINIVIEW_MSIBUILD msibuild)
if(NOT MINIVIEW_WIXL OR NOT MINIVIEW_MSIBUILD)
  message(STATUS "No wixl or msibuild: the Windows installer is left out (scripts/deps.sh test installs them)")
  return()
endif()
set(package_msi ${CMAKE_BINARY_DIR}/miniview-${PROJECT_VERSION}-windows.msi)

# Every GUID follows from a name: the upgrade code is the one of every version
# (so a newer version finds and replaces an older one); the product code is
# new with each version, as a major upgrade wants.
set(MINIVIEW_MSI_UPGRADE_CODE "{AF14BE83-BEE8-4A61-8FC8-D1FA8ABFA341}")
function(miniview_msi_guid out name)
  string(UUID guid NAMESPACE AF14BE83-BEE8-4A61-8FC8-D1FA8ABFA341 NAME "${name}" TYPE SHA1 UPPER)
  set(${out} "{${guid}}" PARENT_SCOPE)
endfunction()
miniview_msi_guid(MINIVIEW_MSI_PRODUCT_CODE "product ${PROJECT_VERSION}")
miniview_msi_guid(MINIVIEW_MSI_MENU_GUID "component menu")
miniview_msi_guid(MINIVIEW_MSI_PROGRAMS_GUID "component programs_folder")
set(MINIVIEW_MSI_COMMENTS "A skinned miniature display for the desktop, with its sample sets and miniview-skin")

# wixl reads the files from paths relative to where it runs: the staging root.
file(RELATIVE_PATH MINIVIEW_MSI_ICON ${package_root} ${icon})

# One component per folder, its key a value under HKCU\Software\miniview (the
# rule for a per-user install), removing its folder on uninstall.
function(miniview_msi_component out id folder)
  miniview_msi_guid(guid "component ${id}")
  set(indent "            ")
  set(xml "${indent}<Component Id=\"${id}\" Guid=\"${guid}\">\n")
  string(APPEND xml "${indent}  <RegistryValue Root=\"HKCU\" Key=\"Software\\miniview\" Name=\"${id}\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>\n")
  foreach(file IN LISTS ARGN)
    string(APPEND xml "${indent}  <File Id=\"${id}.${file}\" Name=\"${file}\" Source=\"miniview/${folder}${file}\"/>\n")
  endforeach()
  string(APPEND xml "${indent}  <RemoveFolder Id=\"remove_${id}\" On=\"uninstall\"/>\n")
  string(APPEND xml "${indent}</Component>\n")
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()

set(top_files README.txt LICENSE.txt THIRD-PARTY.txt)
if(TARGET miniview-skin)
  list(APPEND top_files miniview-skin.exe)
endif()
miniview_msi_component(MINIVIEW_MSI_FILES top "" ${top_files})
set(MINIVIEW_MSI_COMPONENT_REFS "      <ComponentRef Id=\"top\"/>\n")
set(MINIVIEW_MSI_SHORTCUTS "")
foreach(set IN LISTS MINIVIEW_SAMPLE_SETS)
  miniview_msi_component(component "set_${set}" "${set}/" miniview.exe ${MINIVIEW_SET_FILES})
  string(APPEND MINIVIEW_MSI_FILES
    "            <Directory Id=\"set_${set}\" Name=\"${set}\">\n${component}            </Directory>\n")
  string(APPEND MINIVIEW_MSI_COMPONENT_REFS "      <ComponentRef Id=\"set_${set}\"/>\n")
  set(description "The sample set ${set}")
  if(set STREQUAL MINIVIEW_DEFAULT_SET)
    string(APPEND description " (the one to start with)")
  endif()
  string(APPEND MINIVIEW_MSI_SHORTCUTS
    "            <Shortcut Id=\"start_${set}\" Name=\"miniview ${set}\" Description=\"${description}\"\n"
    "                      Target=\"[set_${set}]miniview.exe\" WorkingDirectory=\"set_${set}\" Icon=\"miniview.ico\"/>\n")
endforeach()
string(STRIP "${MINIVIEW_MSI_FILES}" MINIVIEW_MSI_FILES)
string(PREPEND MINIVIEW_MSI_FILES "            ")
string(STRIP "${MINIVIEW_MSI_COMPONENT_REFS}" MINIVIEW_MSI_COMPONENT_REFS)
string(PREPEND MINIVIEW_MSI_COMPONENT_REFS "      ")
string(STRIP "${MINIVIEW_MSI_SHORTCUTS}" MINIVIEW_MSI_SHORTCUTS)
string(PREPEND MINIVIEW_MSI_SHORTCUTS "            ")
set(wxs ${CMAKE_CURRENT_BINARY_DIR}/miniview.wxs)
configure_file(windows/miniview.wxs.in ${wxs} @ONLY)

add_custom_command(
  OUTPUT ${package_msi}
  COMMAND ${MINIVIEW_WIXL} --arch x64 --output ${package_msi} ${wxs}
  COMMAND ${with_source_date} ${CMAKE_CURRENT_SOURCE_DIR}/windows/stamp_msi.sh ${package_msi} ${MINIVIEW_MSI_PRODUCT_CODE}
  DEPENDS ${package_stamp} ${wxs} ${icon} windows/stamp_msi.sh
  WORKING_DIRECTORY ${package_root}
  COMMENT "Packing miniview-${PROJECT_VERSION}-windows.msi"
  VERBATIM)
add_custom_target(package_msi DEPENDS ${package_msi})
