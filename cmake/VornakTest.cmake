# vornak_add_test(NAME SOURCES ... LIBS ...): one Qt Test executable, registered with ctest.
# Widgets run on the offscreen platform so the suite needs no display.
set(VORNAK_FIXTURES_DIR "${CMAKE_SOURCE_DIR}/tests/fixtures")
# Each test keeps Qt's own settings (the file dialogs' history) in a folder of its own: tests
# running side by side would otherwise race for one QtProject.conf, and none touches the user's.
set(VORNAK_TEST_CONFIG_DIR "${CMAKE_BINARY_DIR}/tests/config")

function(vornak_add_test NAME)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${NAME} ${ARG_SOURCES})
    target_link_libraries(${NAME} PRIVATE Qt6::Test vornak_options ${ARG_LIBS})
    target_compile_definitions(${NAME} PRIVATE
        VORNAK_FIXTURES_DIR="${VORNAK_FIXTURES_DIR}"
        VORNAK_PROGRAM_DIR="${VORNAK_PROGRAM_DIR}"
        VORNAK_EXECUTABLE_SUFFIX="${CMAKE_EXECUTABLE_SUFFIX}"
        VORNAK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    vornak_add_test_run(${NAME} ${NAME} ${ARG_ENVIRONMENT})
endfunction()

# vornak_test_environment(VAR ENTRIES...): the environment entries as the test program receives
# them where it runs.
function(vornak_test_environment VAR)
    set(ENVIRONMENT ${ARGN})
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        # Wine keeps the Unix side's QT_ variables from Windows programs; WINEQT_ ones arrive as QT_.
        list(TRANSFORM ENVIRONMENT REPLACE "^QT_" "WINEQT_")
    endif()
    set(${VAR} "${ENVIRONMENT}" PARENT_SCOPE)
endfunction()

# vornak_add_test_environment(NAME ENTRIES...): more environment for the test NAME; a later
# entry of a variable wins over an earlier one.
function(vornak_add_test_environment NAME)
    vornak_test_environment(ENVIRONMENT ${ARGN})
    set_property(TEST ${NAME} APPEND PROPERTY ENVIRONMENT ${ENVIRONMENT})
endfunction()

# vornak_add_test_run(NAME EXECUTABLE ENTRIES...): a ctest entry NAME that runs the test program
# EXECUTABLE with its own settings folder and the given environment.
function(vornak_add_test_run NAME EXECUTABLE)
    add_test(NAME ${NAME} COMMAND ${EXECUTABLE})
    set(ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${VORNAK_TEST_CONFIG_DIR}/${NAME};${ARGN}")
    if(WIN32)
        # Without a console window Qt would log to the debugger channel, which ctest does not read.
        list(APPEND ENVIRONMENT "QT_FORCE_STDERR_LOGGING=1")
    endif()
    vornak_test_environment(ENVIRONMENT ${ENVIRONMENT})
    # Qt Test's own limit per test function, below ctest's for the whole program: a function that
    # never ends (a rejection loop, a run that never finishes, a window that should not have
    # opened) fails with its name instead of the program being killed without a word. A process
    # start under Wine costs about ten times a native one and the fault tests start hundreds, so
    # both limits grow there.
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        set(TIMEOUT 900)
        list(APPEND ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=850000")
    else()
        set(TIMEOUT 300)
        list(APPEND ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=120000")
    endif()
    set_tests_properties(${NAME} PROPERTIES ENVIRONMENT "${ENVIRONMENT}" TIMEOUT ${TIMEOUT})
endfunction()
