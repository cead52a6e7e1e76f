# Project-wide compile options and the helpers that declare libraries and tests.

set(PM_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(PM_WERROR)
  list(APPEND PM_WARNINGS -Werror)
endif()

# Relative relocations packed (DT_RELR): the loader applies the programs' tens of thousands of
# pointer fix-ups from a compact table rather than one 24-byte entry each, which shortens
# start-up. The linker keeps the usual table where the C library cannot read the packed one.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" PM_LINKER_PACKS_RELOCS)
if(PM_LINKER_PACKS_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()

if(PM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(PM_FUZZ OR PM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang 14 cannot emit the function-type check in coroutines ("Cannot represent a difference
    # across sections"): that one check is left out.
    add_compile_options(-fno-sanitize=function)
  else()
    # GCC 12 reports false "maybe uninitialized" warnings inside <regex> under the sanitizers.
    list(APPEND PM_WARNINGS -Wno-maybe-uninitialized)
  endif()
endif()

if(PM_FUZZ)
  # Every library is instrumented for coverage as well; the fuzz targets link the fuzzer's driver
  # themselves (tests/fuzz), the tests link the same libraries without it.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PM_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The test programs and the demo build in batches: one compiler run for several files parses the
# shared headers and emits the shared templates once, which halves their build. PM_UNITY=OFF builds
# file by file (quicker rebuilds of one file while working on it). The product's libraries stay file
# by file: an object of theirs is linked only when a program needs it, and at -O2 batches save
# little. The test programs' own sources may also be built less optimised than the product they
# test (PM_TEST_FLAGS).
option(PM_UNITY "Build the test programs and the demo in batches" ON)
set(PM_TEST_FLAGS "" CACHE STRING "Extra compile options of the test programs' own sources")
include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)
function(pm_unity target)
  if(NOT PM_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(file IN LISTS sources)
    get_filename_component(abs ${file} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    if(rel IN_LIST PM_UNITY_ALONE)
      set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # GCC flags a type of another batched file's anonymous namespace as if it came from a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# pm_library(<name> [RECURSE] DEPS ...): the static library pm_<name> from the .cpp files of the
# calling folder (and its subfolders with RECURSE). A library links only what stands below it,
# so an upward include fails to build.
function(pm_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(pm_${name} STATIC ${found} ${ARG_SOURCES})
  target_include_directories(pm_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(pm_${name} PRIVATE ${PM_WARNINGS})
  target_link_libraries(pm_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# pm_test(<name> DEPS ...): one GoogleTest executable from the .cpp files of the calling folder
# (and its subfolders), registered with CTest.
function(pm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT found AND NOT ARG_SOURCES)
    return()  # a library whose tests have not been written yet
  endif()
  add_executable(test_${name} ${found} ${ARG_SOURCES})
  target_compile_options(test_${name} PRIVATE ${PM_WARNINGS} ${PM_TEST_FLAGS})
  pm_unity(test_${name})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} pm_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "PM_SOURCE_DIR=${PROJECT_SOURCE_DIR};TZ=UTC")
endfunction()

# pm_bench(<name> SOURCES ... DEPS ...): one Google Benchmark executable.
function(pm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${PM_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
