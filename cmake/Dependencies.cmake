# Third-party libraries, all from Debian packages (see the Makefile for the install line).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Encrypted SQLite. Its headers must win over the system sqlite3.h, and the plain
# libsqlite3 must never be linked beside it (sqlite3_key would crash).
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
if(NOT TARGET moravi::sqlcipher)
    add_library(moravi::sqlcipher INTERFACE IMPORTED)
    target_link_libraries(moravi::sqlcipher INTERFACE PkgConfig::SQLCIPHER)
    target_compile_definitions(moravi::sqlcipher INTERFACE SQLITE_HAS_CODEC)
endif()

find_package(CURL REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(Boost 1.74 REQUIRED)

find_path(PICOJSON_INCLUDE_DIR picojson.h REQUIRED)
if(NOT TARGET moravi::picojson)
    add_library(moravi::picojson INTERFACE IMPORTED)
    target_include_directories(moravi::picojson INTERFACE ${PICOJSON_INCLUDE_DIR})
    # 64-bit integers survive parsing instead of being rounded through a double.
    target_compile_definitions(moravi::picojson INTERFACE PICOJSON_USE_INT64)
endif()

find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# litehtml lays out and draws the web view's pages. Its static target is the one that
# carries the include folder and LITEHTML_UTF8; it needs the gumbo parser linked beside it.
find_package(litehtml CONFIG REQUIRED)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
# FFmpeg decodes the sounds SDL2_mixer cannot (AAC in .m4a); linked dynamically (LGPL).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswresample libavutil)

if(MORAVI_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(MORAVI_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
