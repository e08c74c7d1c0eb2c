# Helpers shared by every CMakeLists of the tree.

# lumo_module(NAME SOURCES a.cpp b.cpp DEPS other_module ...)
# One static library per source folder, so that a module builds and is tested on its own.
# Modules link their dependencies publicly; the program and the tools link `game`.
function(lumo_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PKG" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  lumo_register_module(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(M_DEPS)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  endif()
endfunction()

# add_unit_test(NAME SOURCES a_test.cpp ... DEPS module ... [TIMEOUT seconds])
# A GoogleTest executable registered with CTest, one CTest test per GoogleTest case. The test support
# library knows the build and source trees from compile definitions (see tests/CMakeLists.txt).
# Every test runs under SDL's dummy drivers, so no window opens and no sound plays on the developer's
# desktop (SDL_VIDEO_DRIVER is the name our SDL backend reads, SDL_VIDEODRIVER and SDL_AUDIODRIVER
# the names SDL 2 reads), with a runtime folder of its own under the build tree (the test main gives
# each test a fresh one), with the leak suppressions of the libraries (tests/lsan.supp, read only by
# the sanitizer builds), and within a short time-out; the slow end-to-end tests pass their own.
function(add_unit_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} lumo_test_support lumo_test_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # The discovery script splits every list it is given, so the environment, a list, is set by a
  # script of our own that CTest reads after the discovered tests (their names are in NAME_TESTS).
  set(env
    "SDL_VIDEO_DRIVER=dummy" "SDL_VIDEODRIVER=dummy" "SDL_AUDIODRIVER=dummy"
    "LUMO_TEST_RUNTIME_ROOT=${PROJECT_BINARY_DIR}/test-runtime/${name}"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${script}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Every module registers itself under its layer (the prefix of its name), so that
# `engine` and `game` can collect them without a list kept by hand.
function(lumo_register_module name)
  string(REGEX MATCH "^[a-z]+" layer ${name})
  set_property(GLOBAL APPEND PROPERTY LUMO_MODULES_${layer} ${name})
endfunction()
