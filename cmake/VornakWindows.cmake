# Windows only: the program icon rendered from its SVG when the build is configured, as a set of
# PNG sizes for the window (VORNAK_ICON_QRC) and as an .ico for the executable (VORNAK_ICO_FILE).
find_program(VORNAK_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VORNAK_ICOTOOL icotool REQUIRED)

set(VORNAK_ICON_SVG "${PROJECT_SOURCE_DIR}/src/ui/resources/vornak.svg")
set(VORNAK_ICON_DIR "${CMAKE_BINARY_DIR}/generated/icons")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VORNAK_ICON_SVG}")
file(MAKE_DIRECTORY "${VORNAK_ICON_DIR}")

set(VORNAK_ICON_PNGS "")
set(VORNAK_ICON_QRC_FILES "")
foreach(SIZE 16 20 24 32 40 48 64 128 256)
    set(PNG "${VORNAK_ICON_DIR}/vornak-${SIZE}.png")
    execute_process(COMMAND "${VORNAK_RSVG_CONVERT}" -w ${SIZE} -h ${SIZE} -o "${PNG}" "${VORNAK_ICON_SVG}"
                    COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND VORNAK_ICON_PNGS "${PNG}")
    string(APPEND VORNAK_ICON_QRC_FILES "        <file alias=\"vornak-${SIZE}.png\">${PNG}</file>\n")
endforeach()

# The largest size is stored as PNG inside the .ico, as Windows expects from 256 pixels up.
set(VORNAK_ICO_FILE "${VORNAK_ICON_DIR}/vornak.ico")
list(FILTER VORNAK_ICON_PNGS EXCLUDE REGEX "-256\\.png$")
execute_process(COMMAND "${VORNAK_ICOTOOL}" -c -o "${VORNAK_ICO_FILE}" ${VORNAK_ICON_PNGS}
                        "--raw=${VORNAK_ICON_DIR}/vornak-256.png"
                COMMAND_ERROR_IS_FATAL ANY)

# The same resource name as the SVG's on other platforms, so Q_INIT_RESOURCE(vornak) finds it.
set(VORNAK_ICON_QRC "${VORNAK_ICON_DIR}/vornak.qrc")
file(CONFIGURE OUTPUT "${VORNAK_ICON_QRC}" CONTENT
     "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/icons\">\n${VORNAK_ICON_QRC_FILES}    </qresource>\n</RCC>\n")
