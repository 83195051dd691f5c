# Installation and the Debian package (cpack -G DEB, or the "package"
# target): pallora_<version>_amd64.deb with the program, the command line
# and the .xls reader they start from beside themselves, the desktop entry
# and the icon.  The data folder is the user's own
# (~/.local/share/Pallora/Pallora) unless --data-dir names another.
include(GNUInstallDirs)
install(TARGETS pallora pallora-cli pallora-xls RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pallora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pallora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/pallora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pallora.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pallora)
# Debian wants the changelog compressed, without a time stamp inside.
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pallora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pallora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pallora")
set(CPACK_PACKAGE_CONTACT "Pallora developers <developers@pallora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sixteen-factor personality questionnaire for clinics")
set(CPACK_PACKAGE_DESCRIPTION
    "Pallora registers examinees, administers the 187-item sixteen-factor\n"
    "personality questionnaire on screen, from a paper answer sheet or a\n"
    "workbook, scores it against Iranian and foreign norms, draws profile\n"
    "charts, writes an editable interpretation, prints reports, exports to Word\n"
    "and backs up its data.\n"
    "The interface is Persian, right to left, with the Persian calendar.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so not found among the linked libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, fonts-farsiweb")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libreoffice-writer | abiword, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
