# The test programs of the Windows cross-build, run under Wine. They are the
# subsystems' own test sources, compiled unchanged; only the support pieces
# that touch the operating system have Windows versions here.

# GoogleTest from the source that Debian's googletest package ships, built
# with the cross compiler.
set(VOKADIC_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest source tree to build for Windows")
if(NOT EXISTS ${VOKADIC_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source at ${VOKADIC_GOOGLETEST_SOURCE} "
                      "(install googletest, or set VOKADIC_GOOGLETEST_SOURCE)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# GoogleTest's sources are not held to this project's visibility settings.
set(CMAKE_CXX_VISIBILITY_PRESET default)
add_subdirectory(${VOKADIC_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(_lib gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${_lib})
    add_library(GTest::${_lib} ALIAS ${_lib})
  endif()
endforeach()
include(GoogleTest)

# Every program runs through Wine in a prefix kept for these tests alone.
# A prefix is some 600 MB and half a minute to make, so one per user serves
# every build folder; Wine lets their tests share it.
if(DEFINED ENV{HOME})
  set(_prefix $ENV{HOME}/.cache/vokadic/wine-prefix-win32)
else()
  set(_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
set(VOKADIC_WINE_PREFIX ${_prefix} CACHE PATH "Wine prefix the Windows tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_SOURCE_DIR}/run-wine.sh ${VOKADIC_WINE_PREFIX})

set(_support ${PROJECT_SOURCE_DIR}/tests/support)
add_library(vokadic_test_support STATIC
  ${_support}/fixture.cc
  support/loaded_library_win32.cc
  support/posix_compat.cc)
target_include_directories(vokadic_test_support PUBLIC
  ${PROJECT_SOURCE_DIR}/tests
  ${CMAKE_CURRENT_SOURCE_DIR})
# fixture.cc makes its temporary folders with mkdtemp.
set_source_files_properties(${_support}/fixture.cc PROPERTIES
  COMPILE_OPTIONS "-include;${CMAKE_CURRENT_SOURCE_DIR}/support/posix_compat.h")
target_link_libraries(vokadic_test_support PUBLIC vokadic_writer GTest::gtest)
target_compile_definitions(vokadic_test_support PUBLIC
  VOKADIC_LIBRARY_PATH="$<TARGET_FILE:vokadic>")
add_dependencies(vokadic_test_support vokadic)

# One test program per subsystem, as in the Linux build; the cases are found
# when CTest runs (running Wine while building would slow every build), and
# carry a prefix that tells them from the Linux build's.
function(vokadic_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vokadic_test_support GTest::gtest_main)
  gtest_discover_tests(${name}
    TEST_PREFIX "win32."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES LABELS win32)
endfunction()

# The writer is a host tool, built here only to write the fixtures; its
# source compiler needs iconv, which this toolchain lacks.
set(VOKADIC_WINDOWS_TEST_SUBSYSTEMS platform store engine morphology lookup browse
    CACHE STRING "Subsystem test folders built and run for Windows")
foreach(_sub IN LISTS VOKADIC_WINDOWS_TEST_SUBSYSTEMS)
  if(EXISTS ${PROJECT_SOURCE_DIR}/tests/${_sub}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/${_sub} ${CMAKE_CURRENT_BINARY_DIR}/${_sub})
  endif()
endforeach()

# A C host linked against the import library, as a Windows host builds.
add_executable(import_host import_host.c)
target_link_libraries(import_host PRIVATE vokadic)
target_include_directories(import_host PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_compile_definitions(import_host PRIVATE VOKADIC_TEST_CALLER_CODE=${VOKADIC_CALLER_CODE})
add_test(NAME win32.import_library COMMAND import_host)
set_tests_properties(win32.import_library PROPERTIES LABELS win32)

# The conformance check: the Linux library's recorded answers, replayed
# against vokadic.dll. The Linux build records them (host_driver.cmake) and
# names the folder; a cross-build of its own has no answers to check.
add_executable(check_answers conformance/check_answers.cc conformance/answers_file.cc)
target_link_libraries(check_answers PRIVATE vokadic_test_support)
set(VOKADIC_CONFORMANCE_DIR "" CACHE PATH
    "Folder of the Linux library's recorded answers (set by the Linux build)")
if(VOKADIC_CONFORMANCE_DIR)
  add_test(NAME win32.conformance COMMAND check_answers ${VOKADIC_CONFORMANCE_DIR})
  set_tests_properties(win32.conformance PROPERTIES
    FIXTURES_REQUIRED vokadic_conformance_answers LABELS win32)
endif()
