# Warnings and sanitizers applied to every target of ours through one interface library.
add_library(vornak_options INTERFACE)
target_compile_options(vornak_options INTERFACE -Wall -Wextra -Wpedantic)
if(VORNAK_SANITIZE OR VORNAK_FUZZ)
    target_compile_options(vornak_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                    -fno-omit-frame-pointer)
    target_link_options(vornak_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(VORNAK_FUZZ)
    # Coverage feedback for libFuzzer from all of our code; only the fuzz targets link its main.
    target_compile_options(vornak_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
