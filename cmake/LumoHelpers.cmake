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

# add_unit_test(NAME SOURCES a_test.cpp ... DEPS module ...)
# A GoogleTest executable registered with CTest. The test support library knows the build and
# source trees from compile definitions (see tests/CMakeLists.txt).
function(add_unit_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} lumo_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# Every module registers itself under its layer (the prefix of its name), so that
# `engine` and `game` can collect them without a list kept by hand.
function(lumo_register_module name)
  string(REGEX MATCH "^[a-z]+" layer ${name})
  set_property(GLOBAL APPEND PROPERTY LUMO_MODULES_${layer} ${name})
endfunction()
