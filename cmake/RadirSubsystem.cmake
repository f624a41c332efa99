# radir_subsystem(<Name> [DEPENDS <libs...>])
#
# Called from a subsystem folder's CMakeLists.txt. Builds every .cpp of the folder (outside
# Tests/, Benchmarks/, Fuzz/ and subfolders with a CMakeLists.txt of their own) into the static
# library <Name>, every Tests/*.cpp into the GoogleTest executable <Name>Tests registered with
# ctest, and every Benchmarks/*.cpp into <Name>Benchmarks.
# Includes are root-relative: #include "Runtime/CoreServices/...".
#
# radir_subsystem(<Name> INTO <Library> [DEPENDS ...]) builds the folder's sources into an
# existing library instead, for subsystems the design intertwines too tightly for a one-way
# graph; <Name> stays usable as a dependency (an interface target) and keeps its own tests.
include("${CMAKE_CURRENT_LIST_DIR}/RadirUnity.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/RadirTestLabels.cmake")

# radir_test_program(<target>)
#
# What every GoogleTest program shares. In debug builds its own code is compiled without
# optimisation: instrumenting test code for the sanitizers at -O1 was most of a cold build, and
# the engine code the tests exercise keeps its own level.
function(radir_test_program target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # A program whose global test environment fails ends failed instead of skipping every test.
  # Compiled once for all programs; its objects, not an archive, so that its listener registers.
  if(NOT TARGET EnvironmentSetUpCheck)
    add_library(EnvironmentSetUpCheck OBJECT "${PROJECT_SOURCE_DIR}/Tools/TestSupport/EnvironmentSetUpCheck.cpp")
    target_link_libraries(EnvironmentSetUpCheck PRIVATE GTest::gtest)
    target_compile_options(EnvironmentSetUpCheck PRIVATE $<$<CONFIG:Debug>:-O0>)
    # GoogleTest's header, which every test source includes, parsed once per build instead of
    # once per batch: the set-up check is compiled with the flags of every program's own code.
    target_precompile_headers(EnvironmentSetUpCheck PRIVATE $<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:EnvironmentSetUpCheck>)
  target_precompile_headers(${target} REUSE_FROM EnvironmentSetUpCheck)
endfunction()

# radir_library_headers(<target>)
#
# The standard headers most engine sources include, precompiled once per build and shared by
# every library: parsing them again in each unity batch was a tenth of a cold build's library
# code. Only the standard library's headers, whose content no engine macro changes. A library
# compiled with flags of its own (DeviceKernels' instruction set) turns it off with the target
# property DISABLE_PRECOMPILE_HEADERS; scripts/check-standalone compiles each source without it.
function(radir_library_headers target)
  if(NOT TARGET LibraryHeaders)
    add_library(LibraryHeaders OBJECT "${PROJECT_SOURCE_DIR}/cmake/LibraryHeaders.cpp")
    set(headers algorithm array atomic cmath cstddef cstdint cstdio cstdlib cstring functional limits
      map memory mutex new optional set string string_view type_traits utility vector)
    list(TRANSFORM headers REPLACE "(.+)" "<\\1$<ANGLE-R>")
    target_precompile_headers(LibraryHeaders PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${headers}>")
  endif()
  target_precompile_headers(${target} REUSE_FROM LibraryHeaders)
endfunction()

# radir_benchmark_main(<target>)
#
# The main every benchmark program shares (Tools/TestSupport/BenchmarkMain.cpp): the benchmark
# library's, run on the heap pages the player runs on. Links the benchmark library too.
function(radir_benchmark_main target)
  if(NOT TARGET BenchmarkMain)
    add_library(BenchmarkMain OBJECT "${PROJECT_SOURCE_DIR}/Tools/TestSupport/BenchmarkMain.cpp")
    target_link_libraries(BenchmarkMain PRIVATE PlatformSystem benchmark::benchmark)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:BenchmarkMain>)
  target_link_libraries(${target} PRIVATE PlatformSystem benchmark::benchmark)
endfunction()

function(radir_subsystem name)
  cmake_parse_arguments(ARG "" "INTO" "DEPENDS;TEST_DEPENDS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  list(FILTER sources EXCLUDE REGEX "/(Tests|Benchmarks|Fuzz)/")
  # A subfolder with a CMakeLists.txt of its own is a library of its own (Runtime/Device/GLES).
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS "${dir}/*/CMakeLists.txt")
  foreach(nested_list IN LISTS nested_lists)
    get_filename_component(nested_dir "${nested_list}" DIRECTORY)
    set(kept)
    foreach(source IN LISTS sources)
      string(FIND "${source}" "${nested_dir}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept "${source}")
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  radir_unity_sources(sources ${name} ${sources})
  if(ARG_INTO)
    target_sources(${ARG_INTO} PRIVATE ${sources})
    target_link_libraries(${ARG_INTO} PUBLIC ${ARG_DEPENDS})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_INTO})
  else()
    add_library(${name} STATIC ${sources})
    radir_library_headers(${name})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  endif()

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/Tests/*.cpp")
  if(RADIR_BUILD_TESTS AND tests)
    radir_unity_sources(tests ${name}Tests ${tests})
    add_executable(${name}Tests ${tests})
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
    radir_test_program(${name}Tests)
    gtest_discover_tests(${name}Tests
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      PROPERTIES ENVIRONMENT "RADIR_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      DISCOVERY_TIMEOUT 60)
    radir_test_labels(${name}Tests ${name})
  endif()

  file(GLOB_RECURSE benchmarks CONFIGURE_DEPENDS "${dir}/Benchmarks/*.cpp")
  if(RADIR_BUILD_BENCHMARKS AND benchmarks)
    radir_unity_sources(benchmarks ${name}Benchmarks ${benchmarks})
    add_executable(${name}Benchmarks ${benchmarks})
    target_link_libraries(${name}Benchmarks PRIVATE ${name})
    radir_benchmark_main(${name}Benchmarks)
  endif()
endfunction()

# radir_fuzz_target(<target> <sources...> LIBRARIES <libs...> [DEFINITIONS <defs...>])
#
# A fuzz program over the sources' LLVMFuzzerTestOneInput; scripts/fuzz lists and runs them. With
# RADIR_FUZZ (clang) it is a libFuzzer program; in the sanitizer build (any compiler) the same
# entry is linked with the engine's own driver (Tools/TestSupport/FuzzDriver.cpp), which runs the
# seeds and their random mutations without coverage feedback: a cheap smoke run on a build that
# exists anyway.
function(radir_fuzz_target target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;DEFINITIONS" ${ARGN})
  if(RADIR_FUZZ)
    add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  elseif(RADIR_SANITIZE)
    if(NOT TARGET FuzzDriver)
      add_library(FuzzDriver OBJECT "${PROJECT_SOURCE_DIR}/Tools/TestSupport/FuzzDriver.cpp")
    endif()
    add_executable(${target} ${ARG_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:FuzzDriver>)
  else()
    return()
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
endfunction()
