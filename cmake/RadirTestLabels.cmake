# ctest labels, so that `ctest -L <label>` runs a group: every test carries its library's name
# (CoreServices, Classes' tests RadirHost), and these groups by program:
#   gl       tests that draw or upload through OpenGL ES on Mesa
#   threads  tests that start threads (scripts/test reads this list and runs these programs
#            under ThreadSanitizer)
#   slow     whole runs of the player in a child process, seconds each
set(RADIR_GL_TEST_PROGRAMS RadirHostTests PlatformGLContextTests CamerasTests CanvasTests DeviceGLESTests
  DeviceTests DeviceThreadedTests FontsTests GlobalIlluminationTests IMGUITests MeshRenderingTests ParticlesTests
  RenderLoopsTests ShaderDefTests TexturingTests SampleDataBuilderTests)
set(RADIR_THREADS_TEST_PROGRAMS CoreServicesTests SerializationTests ObjectModelTests PlayerTests MonoTests
  PlatformAudioKitTests AudioTests RadirHostTests DeviceTests TexturingTests ScriptApiTests RenderLoopsTests
  PlatformHttpTests RuntimePlatformiOSTests CamerasTests MeshRenderingTests PlatformGameServiceTests
  RuntimePlatformServicesTests ParticlesTests NativeKitsTests DeviceThreadedTests ProceduralMaterialsTests
  Physics3DTests PlatformSystemTests PlatformAppKitTests AnimatorTests ScriptingRuntimeTests GlobalIlluminationTests
  LegacyNetworkTests)
set(RADIR_SLOW_TEST_PROGRAMS RadirHostTests)

# radir_test_labels(<program> <library> [DIRECTORY <folder>] [ALSO <tests...>])
#
# Labels the tests gtest_discover_tests finds in <program> (call it after that), and the ALSO
# tests of the same folder: the library and the groups above the program is in. The tests are
# only known when ctest reads the discovered list, so the labels are set by a file ctest includes
# after it. DIRECTORY names the source folder that made the tests when it is not this one.
function(radir_test_labels program library)
  cmake_parse_arguments(ARG "" "DIRECTORY" "ALSO" ${ARGN})
  set(labels ${library})
  foreach(group gl threads slow)
    string(TOUPPER ${group} upper)
    if(program IN_LIST RADIR_${upper}_TEST_PROGRAMS)
      list(APPEND labels ${group})
    endif()
  endforeach()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${program}_labels.cmake")
  file(WRITE "${file}"
    "foreach(test IN LISTS ${program}_TESTS ITEMS ${ARG_ALSO})\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
    "endforeach()\n")
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set_property(DIRECTORY "${ARG_DIRECTORY}" APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()
