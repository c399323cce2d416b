# Installation in the GNUInstallDirs layout and the Debian package CPack builds from it.
# Installed, the programs find their companion files in ${ZAB_INSTALL_DATADIR}, reached from their
# own folder by a relative path, so an installed tree still works when moved as a whole.
include(GNUInstallDirs)

set(ZAB_APP_ID com.orvane.AddressBookEditor)
set(ZAB_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/addressbookeditor)
set(ZAB_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)

file(RELATIVE_PATH ZAB_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/addressbookeditor)
# The default layout is the one the code assumes; only another layout changes the compile.
if(NOT ZAB_DATA_FROM_BIN STREQUAL "../share/addressbookeditor")
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/environment.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/src
    APPEND PROPERTY COMPILE_DEFINITIONS ZAB_DATA_FROM_BIN="${ZAB_DATA_FROM_BIN}")
endif()

# The help window's module, in a folder of the program's own, found the same way.
set(ZAB_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/addressbookeditor)
file(RELATIVE_PATH ZAB_MODULES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/addressbookeditor)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/ui/help/help_window_calls.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/src/ui
  APPEND PROPERTY COMPILE_DEFINITIONS ZAB_MODULES_FROM_BIN="${ZAB_MODULES_FROM_BIN}")
if(TARGET zab_help_module)
  install(TARGETS zab_help_module LIBRARY DESTINATION ${ZAB_INSTALL_MODULEDIR})
endif()

foreach(program AddressBookEditor zabtool)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The companion files, as the build leaves them beside the programs.
install(DIRECTORY ${ZAB_BIN_DIR}/wording DESTINATION ${ZAB_INSTALL_DATADIR})
install(FILES ${ZAB_BIN_DIR}/resource_jp.rcc ${ZAB_BIN_DIR}/resource_other.rcc DESTINATION ${ZAB_INSTALL_DATADIR})
install(DIRECTORY ${ZAB_BIN_DIR}/help DESTINATION ${ZAB_INSTALL_DATADIR} OPTIONAL)

# Desktop integration: launcher, software-centre entry, the book's file type, icons.
install(FILES ${ZAB_PACKAGING_DIR}/${ZAB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZAB_PACKAGING_DIR}/${ZAB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZAB_PACKAGING_DIR}/${ZAB_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${ZAB_APP_ID}.xml)
install(FILES ${ZAB_PACKAGING_DIR}/icons/${ZAB_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${ZAB_PACKAGING_DIR}/icons/${ZAB_APP_ID}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZAB_APP_ID}.png)
endforeach()

# Manual pages go compressed, as Debian expects them.
set(man_pages)
foreach(page zabtool.1 AddressBookEditor.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${ZAB_PACKAGING_DIR}/man/${page} ${compressed}
    DEPENDS ${ZAB_PACKAGING_DIR}/man/${page}
    VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(zab_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZAB_PACKAGING_DIR}/completion/zabtool DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# cpack -G DEB in the build folder. The MIME, desktop and icon caches are refreshed by the file
# triggers of shared-mime-info, desktop-file-utils and hicolor-icon-theme, so the package needs no
# maintainer scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME addressbookeditor)
set(CPACK_PACKAGE_VENDOR ORVANE)
set(CPACK_PACKAGE_CONTACT "ORVANE PC-FAX support <pcfax@orvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the address books of the PC-FAX driver")
set(CPACK_PACKAGE_DESCRIPTION
  "Address Book Editor maintains the address books (.zab files) from which the PC-FAX driver sends
faxes: destinations with their fax numbers, e-mail and IP-fax addresses, and groups. It imports
the CSV lists of older PC-FAX tools and exports books as CSV. zabtool works on the same books from
the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvane.com/pcfax/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's help engine reads its collection through the SQLite driver, a plugin no linker sees.
if(TARGET Qt6::Help)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
endif()
include(CPack)
