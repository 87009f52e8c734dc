# GoogleTest for the tests: an installed package where one is found, otherwise built with the
# tests from a source folder. Either way the tests link GTest::gtest or GTest::gtest_main.

set(_googletest_default_source "")
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  set(_googletest_default_source /usr/src/googletest)
endif()
set(QUORVANE_GOOGLETEST_SOURCE_DIR "${_googletest_default_source}" CACHE PATH
    "GoogleTest's source folder, built with the tests when no installed GoogleTest is found")

find_package(GTest QUIET)
if(GTest_FOUND)
  return()
endif()

if(NOT EXISTS "${QUORVANE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR
    "The tests need GoogleTest, and none was found: install it where find_package(GTest) finds "
    "it, set QUORVANE_GOOGLETEST_SOURCE_DIR to its source folder, or configure with "
    "-DBUILD_TESTING=OFF to build the program alone.")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the project")
set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock with GoogleTest")
add_subdirectory("${QUORVANE_GOOGLETEST_SOURCE_DIR}" ${CMAKE_BINARY_DIR}/googletest
                 EXCLUDE_FROM_ALL)
