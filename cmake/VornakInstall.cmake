# SPDX-License-Identifier: GPL-3.0-or-later
# Install layout and the Debian package. The program finds its data beside the executable, so the
# installed program folder is <prefix>/lib/vornak with a link from <prefix>/bin.

include(GNUInstallDirs)

set(VORNAK_INSTALL_PROGRAM_DIR "lib/vornak" CACHE STRING
    "Program folder below the install prefix: the executable with Words, Languages and History.txt")
# An installed program folder is not writable for its users, so the installed Storage.ini sends
# Settings.ini to the user's configuration folder. The file's whole content is the template:
# it is written without a line break, which would become part of the folder name.
set(VORNAK_INSTALLED_STORAGE_TEMPLATE "#USERPROFILE#.config/#APPVENDOR#/#APPNAME#" CACHE STRING
    "Content of the installed Storage.ini (where an installed Vornak keeps Settings.ini)")
set(VORNAK_SCREENSHOT_URL "https://${VORNAK_WEBSITE_HOST}/screenshots" CACHE STRING
    "Web address where docs/screenshots is published (named in the AppStream metadata)")

set(VORNAK_PACKAGE_FILES_DIR "${CMAKE_BINARY_DIR}/package-files")
set(VORNAK_DESKTOP_DIR "${CMAKE_SOURCE_DIR}/data/desktop")
set(VORNAK_METAINFO_FILE "${VORNAK_PACKAGE_FILES_DIR}/org.example.vornak.metainfo.xml")

file(CONFIGURE OUTPUT "${VORNAK_PACKAGE_FILES_DIR}/Storage.ini" CONTENT "${VORNAK_INSTALLED_STORAGE_TEMPLATE}")
configure_file("${VORNAK_DESKTOP_DIR}/org.example.vornak.metainfo.xml.in" "${VORNAK_METAINFO_FILE}" @ONLY)
# A relative link keeps the installed tree movable (dpkg -x into any root, DESTDIR staging).
file(RELATIVE_PATH VORNAK_LINK_TARGET "/${CMAKE_INSTALL_BINDIR}" "/${VORNAK_INSTALL_PROGRAM_DIR}/vornak")
file(CREATE_LINK "${VORNAK_LINK_TARGET}" "${VORNAK_PACKAGE_FILES_DIR}/vornak" SYMBOLIC)

install(TARGETS vornak RUNTIME DESTINATION "${VORNAK_INSTALL_PROGRAM_DIR}")
# From the sources, not from build/bin, where runs of the portable build leave their Settings.ini.
install(DIRECTORY data/Words data/Languages data/Rules DESTINATION "${VORNAK_INSTALL_PROGRAM_DIR}" PATTERN ".keep" EXCLUDE PATTERN "*.pot" EXCLUDE)
install(FILES data/History.txt "${VORNAK_PACKAGE_FILES_DIR}/Storage.ini" DESTINATION "${VORNAK_INSTALL_PROGRAM_DIR}")
install(FILES "${VORNAK_PACKAGE_FILES_DIR}/vornak" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${VORNAK_DESKTOP_DIR}/vornak.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${VORNAK_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES src/ui/resources/vornak.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vornak")
set(CPACK_PACKAGE_VENDOR "${VORNAK_AUTHOR}")
# All four numbers: the About dialog and the package show the same version.
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${VORNAK_AUTHOR} <${VORNAK_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password generator for characters and words")
# Control file lines stay below 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Vornak makes 1 to 1000 passwords at once, drawn from a character set
or joined from the words of a word list, and shows them in an editable list
with tools to check for duplicates, change case and save. A batch mode
(--file, --clipboard) generates with the saved settings without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${VORNAK_WEBSITE_HOST}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SVG icon engine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Without Qt's Wayland plugin a Wayland session runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# --clipboard in a Wayland session without XWayland hands the text to wl-copy.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wl-clipboard")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
