# Unity batches: a target's C++ sources compiled several at a time, so that the headers they share
# (the engine's wide ones, GoogleTest, Google Benchmark) are parsed once per batch instead of once
# per file. Most of a cold build is header parsing.
#
# CMake's own unity build names each source by its absolute path, which would make every batch a
# compiler-cache miss in a clone in another folder (CI builds one). These batches include their
# sources by root-relative path instead, the way every engine include is written.
#
# A source that cannot share a translation unit (it defines a macro the others must not see, or it
# relies on being alone for static initialisation order) is marked beside its target's
# declaration with the SKIP_UNITY_BUILD_INCLUSION source property and the reason, and is compiled
# on its own. File-local names (static functions, anonymous namespaces) must be unique within a
# target for its sources to join a batch.
option(RADIR_UNITY_BUILD "Compile each target's sources in unity batches" ON)
set(RADIR_UNITY_BATCH 10 CACHE STRING "Sources per unity batch")

# radir_unity_sources(<out-var> <stem> <sources...>)
#
# Sets <out-var> to the sources to compile for a target: generated batch files
# (<binary dir>/Unity/<stem>_<n>.cpp) for the C++ sources under the source tree, and every other
# source (C files, generated files, those marked SKIP_UNITY_BUILD_INCLUSION) as it is.
function(radir_unity_sources out stem)
  set(sources ${ARGN})
  if(NOT RADIR_UNITY_BUILD)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()

  set(result "")
  set(batch "")
  set(batchSize 0)
  set(batchIndex 0)
  foreach(source IN LISTS sources)
    get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inTree)
    if(skip OR NOT inTree OR NOT source MATCHES "\\.cpp$")
      list(APPEND result "${source}")
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    string(APPEND batch "#include \"${relative}\"\n")
    math(EXPR batchSize "${batchSize} + 1")
    if(batchSize EQUAL RADIR_UNITY_BATCH)
      _radir_unity_write("${stem}" ${batchIndex} "${batch}" file)
      list(APPEND result "${file}")
      set(batch "")
      set(batchSize 0)
      math(EXPR batchIndex "${batchIndex} + 1")
    endif()
  endforeach()
  if(batchSize GREATER 0)
    _radir_unity_write("${stem}" ${batchIndex} "${batch}" file)
    list(APPEND result "${file}")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes one batch file, touching it only when its text changes, so that a reconfigure does not
# rebuild the batch.
function(_radir_unity_write stem index text out)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/Unity/${stem}_${index}.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "// Generated unity batch: edit the sources it includes.\n${text}" @ONLY)
  set(${out} "${file}" PARENT_SCOPE)
endfunction()
