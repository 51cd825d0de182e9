# The fuzz build tree (make fuzz, build-fuzz/): every target of the tree is compiled with
# libFuzzer's coverage instrumentation and AddressSanitizer and UndefinedBehaviorSanitizer,
# so the fuzz targets in tests/fuzz link the libraries of the engine and the game as they
# are (no list of source files to keep up to date). Only the fuzz targets link libFuzzer's
# main; everything else in the tree links the two sanitizers and still builds.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MORAVI_FUZZ needs clang: configure with "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()

set(MORAVI_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${MORAVI_SANITIZERS}
                    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=${MORAVI_SANITIZERS})
# Linked into the fuzz targets only: libFuzzer brings its own main.
set(MORAVI_FUZZ_LINK_FLAGS -fsanitize=fuzzer,${MORAVI_SANITIZERS})
