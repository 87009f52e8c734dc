# GoogleTest for the tests, from the first of these that exists: an installed package; a source
# folder (QUORVANE_GOOGLETEST_SOURCE_DIR); a pinned release, downloaded (its hash checked) and
# built with the tests. Either way the tests link GTest::gtest or GTest::gtest_main.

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

set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the project")
set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleTest's mocking library")
# The tests use the static C runtime like the program (CMAKE_MSVC_RUNTIME_LIBRARY).
set(gtest_force_shared_crt OFF CACHE BOOL "Use the shared C runtime for GoogleTest")

if(EXISTS "${QUORVANE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  add_subdirectory("${QUORVANE_GOOGLETEST_SOURCE_DIR}" ${CMAKE_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL)
else()
  # FETCHCONTENT_SOURCE_DIR_GOOGLETEST names a local copy instead, where nothing may be downloaded.
  include(FetchContent)
  FetchContent_Declare(googletest
    URL https://github.com/google/googletest/releases/download/v1.17.0/googletest-1.17.0.tar.gz
    URL_HASH SHA256=65fab701d9829d38cb77c14acdc431d2108bfdbf8979e40eb8ae567edf10b27c
    DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
  FetchContent_MakeAvailable(googletest)
endif()

# GoogleTest's warnings are its authors' to mend, in its own sources and in its headers as our
# tests include them; ours alone fail a build that treats them as errors.
foreach(target gtest gtest_main)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF SYSTEM ON)
endforeach()
