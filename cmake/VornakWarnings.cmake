# Warnings, hardening and sanitizers applied to every target of ours through one interface library.
add_library(vornak_options INTERFACE)
target_compile_options(vornak_options INTERFACE -Wall -Wextra -Wpedantic)

# Hardening in every build: stack canaries, checked libc calls, and on ELF platforms a position-
# independent executable whose relocation table is read-only after start (full RELRO).
target_compile_options(vornak_options INTERFACE -fstack-protector-strong)
target_link_options(vornak_options INTERFACE -fstack-protector-strong)
# Fortified calls need optimisation (glibc warns without it) and would hide accesses from the
# sanitizers' interceptors; a distribution's own flags (dpkg-buildflags) may bring their level.
# VORNAK_FORTIFIED says whether a build has them (a generator expression: it depends on the
# configuration).
set(VORNAK_FORTIFIED NO)
if(CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    set(VORNAK_FORTIFIED YES)
elseif(NOT VORNAK_SANITIZE AND NOT VORNAK_FUZZ)
    set(VORNAK_FORTIFIED "$<IF:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>,YES,NO>")
    target_compile_definitions(vornak_options INTERFACE $<$<BOOL:${VORNAK_FORTIFIED}>:_FORTIFY_SOURCE=2>)
endif()
if(NOT WIN32 AND NOT APPLE)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # VORNAK_LAZY_BINDING exists to measure what immediate binding costs at start-up.
    option(VORNAK_LAZY_BINDING "Link without -z now (for start-up measurements only)" OFF)
    if(VORNAK_LAZY_BINDING)
        target_link_options(vornak_options INTERFACE -Wl,-z,relro)
    else()
        target_link_options(vornak_options INTERFACE -Wl,-z,relro,-z,now)
    endif()
endif()

if(VORNAK_SANITIZE OR VORNAK_FUZZ)
    target_compile_options(vornak_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                    -fno-omit-frame-pointer)
    target_link_options(vornak_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(VORNAK_FUZZ)
    # Coverage feedback for libFuzzer from all of our code; only the fuzz targets link its main.
    # The clone's path is left out of the objects: its length would move every address behind it,
    # and the comparisons libFuzzer records include addresses, so a pass would differ by clone.
    target_compile_options(vornak_options INTERFACE -fsanitize=fuzzer-no-link
                                                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()
