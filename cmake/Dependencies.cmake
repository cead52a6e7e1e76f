# Every outside library, found once. The Debian packages come from scripts/setup-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(utf8cpp REQUIRED)
# Lua built as C++: a Lua error unwinds C++ frames as an exception, so destructors run.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4-c++)
# The same library as an archive, for a program that links the C++ run time in (PM_STATIC_RUNTIME).
find_library(LUA_CXX_STATIC NAMES liblua5.4-c++.a REQUIRED)
# The native Lua modules "lpeg" and "mime.core", linked in and opened from package.preload.
find_library(LUA_LPEG_STATIC NAMES liblua5.4-lpeg.a REQUIRED)
find_library(LUA_MIME_STATIC NAMES liblua5.4-mime.a REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# UTF-16 patterns of the UI text tools: match positions in 16-bit units.
pkg_check_modules(PCRE2_16 REQUIRED IMPORTED_TARGET libpcre2-16)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Video: Ogg Theora decoding; the encoder only makes the clips of the tests, benchmarks and demo.
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec ogg)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc theoradec ogg)
# The process allocator (src/base/Allocator.cpp). The sanitizers bring their own.
if(PM_MIMALLOC)
  find_package(mimalloc 2.0 REQUIRED CONFIG)
endif()
# Loopback servers of the tests and the demo.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(PM_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
