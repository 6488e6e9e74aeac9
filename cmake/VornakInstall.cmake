# SPDX-License-Identifier: GPL-3.0-or-later
# Install layout and the Debian package. The executable goes to <prefix>/bin and its data to
# <prefix>/share/vornak, where the program looks for it when no Words folder stands beside the
# executable; so the installed tree works from any prefix and the build tree stays portable.

include(GNUInstallDirs)

# Fixed, not from GNUInstallDirs: the program finds its data as ../share/vornak from bin.
set(VORNAK_INSTALL_DATA_DIR "share/vornak")
set(VORNAK_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/vornak")
# An installed data folder is not writable for its users, so the installed Storage.ini sends
# Settings.ini to the user's configuration folder. The file's whole content is the template:
# it is written without a line break, which would become part of the folder name.
set(VORNAK_INSTALLED_STORAGE_TEMPLATE "#XDGCONFIG##APPVENDOR#/#APPNAME#")

# The desktop entry and the AppStream component are named by VORNAK_APP_ID; their addresses come
# from the same maker settings as the About dialog's links.
set(VORNAK_SCREENSHOT_URL "${VORNAK_WEBSITE_URL}screenshots/")

set(VORNAK_PACKAGE_FILES_DIR "${CMAKE_BINARY_DIR}/package-files")
set(VORNAK_DESKTOP_DIR "${CMAKE_SOURCE_DIR}/data/desktop")
set(VORNAK_DESKTOP_FILE "${VORNAK_PACKAGE_FILES_DIR}/${VORNAK_APP_ID}.desktop")
set(VORNAK_METAINFO_FILE "${VORNAK_PACKAGE_FILES_DIR}/${VORNAK_APP_ID}.metainfo.xml")
set(VORNAK_MAINTAINER "${VORNAK_AUTHOR} <${VORNAK_SUPPORT_EMAIL}>")

file(CONFIGURE OUTPUT "${VORNAK_PACKAGE_FILES_DIR}/Storage.ini" CONTENT "${VORNAK_INSTALLED_STORAGE_TEMPLATE}")
configure_file("${VORNAK_DESKTOP_DIR}/vornak.metainfo.xml.in" "${VORNAK_METAINFO_FILE}" @ONLY)
configure_file("${VORNAK_DESKTOP_DIR}/vornak.desktop" "${VORNAK_DESKTOP_FILE}" COPYONLY)
configure_file("${CMAKE_SOURCE_DIR}/data/package/copyright.in" "${VORNAK_PACKAGE_FILES_DIR}/copyright" @ONLY)

# Compressed as Debian wants them: maximum compression, no name or time in the gzip header.
find_program(VORNAK_GZIP gzip)
add_custom_command(OUTPUT "${VORNAK_PACKAGE_FILES_DIR}/changelog.gz"
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/debian-changelog.sh" "${CMAKE_SOURCE_DIR}/data/History.txt" vornak
            "${VORNAK_MAINTAINER}" changelog
    COMMAND "${VORNAK_GZIP}" -9nf changelog
    DEPENDS "${CMAKE_SOURCE_DIR}/data/History.txt" "${CMAKE_SOURCE_DIR}/scripts/debian-changelog.sh"
    WORKING_DIRECTORY "${VORNAK_PACKAGE_FILES_DIR}"
    COMMENT "Debian changelog from History.txt" VERBATIM)
add_custom_command(OUTPUT "${VORNAK_PACKAGE_FILES_DIR}/vornak.1.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/docs/vornak.1" vornak.1
    COMMAND "${VORNAK_GZIP}" -9nf vornak.1
    DEPENDS "${CMAKE_SOURCE_DIR}/docs/vornak.1"
    WORKING_DIRECTORY "${VORNAK_PACKAGE_FILES_DIR}"
    COMMENT "Compressing the manual page" VERBATIM)
add_custom_target(vornak_package_files ALL
    DEPENDS "${VORNAK_PACKAGE_FILES_DIR}/changelog.gz" "${VORNAK_PACKAGE_FILES_DIR}/vornak.1.gz")

# The two libraries are private: in their own folder (VORNAK_INSTALL_LIBRARY_DIR), found by the
# executable's run path and, for the window library, by the loader, relative to bin. In build/bin
# the run paths are $ORIGIN too, so a copy of that folder runs wherever it is unpacked.
# The loader reads an empty run path entry as the current folder, where anyone may have left a
# library. CMake pads a build run path with empty entries when it is to be rewritten at install
# time, so nothing is rewritten: the libraries have the same run path in both trees, and the
# installed executable is linked on its own from the same objects (build/installed/vornak) while
# build/bin/vornak, which has no install rule, gets its build run path unpadded.
set_target_properties(vornak vornak_core vornak_window PROPERTIES BUILD_RPATH_USE_ORIGIN ON)
set_target_properties(vornak_core vornak_window PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON
                      INSTALL_RPATH_USE_LINK_PATH ON)
if(WIN32)
    install(TARGETS vornak RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
    target_link_libraries(vornak_installed PRIVATE vornak_batch vornak_options)
    set_target_properties(vornak_installed PROPERTIES OUTPUT_NAME vornak
                          RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/installed" BUILD_WITH_INSTALL_RPATH ON
                          INSTALL_RPATH "$ORIGIN/../${VORNAK_INSTALL_LIBRARY_DIR}" INSTALL_RPATH_USE_LINK_PATH ON)
    install(TARGETS vornak_installed RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(TARGETS vornak_core vornak_window LIBRARY DESTINATION "${VORNAK_INSTALL_LIBRARY_DIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# A stripped install (cpack, cmake --install --strip) also drops the compiler's version notes, as
# Debian's own strip step does.
foreach(BINARY "${CMAKE_INSTALL_BINDIR}/vornak" "${VORNAK_INSTALL_LIBRARY_DIR}/libvornak-core.so"
               "${VORNAK_INSTALL_LIBRARY_DIR}/libvornak-window.so")
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BINARY}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
# From the sources, not from build/bin, where runs of the portable build leave their Settings.ini.
# Licence notices are in the copyright file; documentation has no place in the data folder.
install(DIRECTORY data/Words data/Languages data/Rules DESTINATION "${VORNAK_INSTALL_DATA_DIR}"
    PATTERN ".keep" EXCLUDE PATTERN "*.pot" EXCLUDE PATTERN "*.LICENSE.md" EXCLUDE)
install(FILES data/History.txt "${VORNAK_PACKAGE_FILES_DIR}/Storage.ini" DESTINATION "${VORNAK_INSTALL_DATA_DIR}")
install(FILES "${VORNAK_PACKAGE_FILES_DIR}/copyright" "${VORNAK_PACKAGE_FILES_DIR}/changelog.gz"
    DESTINATION "${VORNAK_INSTALL_DOC_DIR}")
install(FILES "${VORNAK_PACKAGE_FILES_DIR}/vornak.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES data/completion/vornak DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions")
install(FILES "${VORNAK_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES "${VORNAK_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
install(FILES src/ui/resources/vornak.svg DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vornak")
set(CPACK_PACKAGE_VENDOR "${VORNAK_AUTHOR}")
# All four numbers: the About dialog and the package show the same version.
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${VORNAK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password generator for characters and words")
# Control file lines stay below 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Vornak makes 1 to 1000 passwords at once, drawn from a character set
or joined from the words of a word list, and shows them in an editable list
with tools to check for duplicates, change case and save. A batch mode
(--file, --stdout, --clipboard) generates with the saved settings without a
window.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORNAK_WEBSITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SVG icon engine and the strength
# estimator of --check.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libzxcvbn0")
# Without Qt's Wayland plugin a Wayland session runs the program through XWayland; without
# Qt's catalogues a few of its own texts (the tab bar's scroll buttons) stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# --clipboard in a Wayland session without XWayland hands the text to wl-copy.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wl-clipboard")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
