# Headers nearly every source file includes (the log pulls in spdlog and
# fmt), compiled once as a precompiled header: most of a debug compile is
# spent parsing them. The libraries share one (made for the first,
# pebble_platform), and so do the test programs built with the same flags
# (made for the first of them). nlohmann/json stays out: in every file's
# header it cost more than the few files that use it saved.
set(PEBBLE_PCH_HEADERS <algorithm> <cmath> <cstdint> <functional> <memory> <string> <string_view> <vector>
    <spdlog/spdlog.h>)
set(PEBBLE_TEST_PCH_HEADERS ${PEBBLE_PCH_HEADERS} <gtest/gtest.h>)

# pebble_precompiled_headers(target owner headers...): the target compiles
# the headers itself when it is the owner (or no owner exists yet), else it
# reuses the owner's.
function(pebble_precompiled_headers target owner)
  if(TARGET ${owner} AND NOT target STREQUAL owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# pebble_module(name): builds src/<name>/**.cpp into the static library
# pebble_<name>. platform/sdl and app are left out: they are the desktop
# backend and the executables, built on their own.
function(pebble_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${name}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/src/platform/sdl/")
  list(FILTER sources EXCLUDE REGEX "/src/app/")
  if(sources)
    add_library(pebble_${name} STATIC ${sources})
    target_include_directories(pebble_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(pebble_${name} PUBLIC nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads)
    pebble_precompiled_headers(pebble_${name} pebble_platform ${PEBBLE_PCH_HEADERS})
  else()
    add_library(pebble_${name} INTERFACE)
    target_include_directories(pebble_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(pebble_${name} INTERFACE nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads)
  endif()
endfunction()

# pebble_depends(name deps...): pebble_<name> links the listed modules.
function(pebble_depends name)
  get_target_property(type pebble_${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
    set_target_properties(pebble_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
  endif()
  foreach(dep IN LISTS ARGN)
    if(NOT dep STREQUAL name)
      target_link_libraries(pebble_${name} ${scope} pebble_${dep})
    endif()
  endforeach()
endfunction()

# pebble_test(name): tests/<name>/*.cpp into test_<name>, registered with ctest.
function(pebble_test name)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources} "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  pebble_precompiled_headers(test_${name} test_platform ${PEBBLE_TEST_PCH_HEADERS})
  # A folder's tests link only that folder's layer, so work in progress in
  # an unrelated layer does not stop them building.
  if(TARGET pebble_${name})
    target_link_libraries(test_${name} PRIVATE pebble_${name} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(test_${name} PRIVATE pebble_core GTest::gtest GTest::gmock)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "PEBBLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
