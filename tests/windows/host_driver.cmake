# In the Linux build: cross-builds vokadic.dll and its tests with the
# mingw-w64 toolchain in <build>/windows, records this build's answers for
# the conformance check, and folds the Windows tests into this CTest, so
# that one `ctest` runs both builds' tests.
#
# VOKADIC_WINDOWS: AUTO builds it when the cross compiler and Wine are
# installed (scripts/install-deps.sh --windows), ON demands them, OFF skips.
# The option is declared in the top CMakeLists.txt.
if(VOKADIC_WINDOWS STREQUAL "OFF")
  return()
endif()

find_program(VOKADIC_MINGW_CXX NAMES i686-w64-mingw32-g++-posix i686-w64-mingw32-g++)
find_program(VOKADIC_WINE NAMES wine)
if(NOT VOKADIC_MINGW_CXX OR NOT VOKADIC_WINE OR NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  set(_why "needs g++-mingw-w64-i686, wine, wine32 and googletest: run scripts/install-deps.sh --windows")
  if(VOKADIC_WINDOWS STREQUAL "ON")
    message(FATAL_ERROR "Windows build: ${_why}")
  endif()
  message(STATUS "Windows build: skipped (${_why})")
  return()
endif()

# The Linux library's answers, recorded when the tests run, before the
# Windows check that needs them.
set(_answers ${CMAKE_BINARY_DIR}/windows-conformance)
add_executable(vokadic_record_answers
  conformance/record_answers.cc
  conformance/answers_file.cc
  conformance/plans.cc)
target_include_directories(vokadic_record_answers PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vokadic_record_answers PRIVATE vokadic_test_support)
add_test(NAME win32.conformance.record
  COMMAND vokadic_record_answers ${_answers} ${PROJECT_SOURCE_DIR}/data/sample.vokadic)
set_tests_properties(win32.conformance.record PROPERTIES
  FIXTURES_SETUP vokadic_conformance_answers LABELS win32)

include(ExternalProject)
set(_windows_build ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(vokadic_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${_windows_build}
  CMAKE_CACHE_ARGS
    -DCMAKE_TOOLCHAIN_FILE:FILEPATH=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake
    -DCMAKE_BUILD_TYPE:STRING=${CMAKE_BUILD_TYPE}
    -DVOKADIC_BUILD_TOOLS:BOOL=OFF
    -DVOKADIC_BUILD_TESTS:BOOL=ON
    -DVOKADIC_CALLER_CODE:STRING=${VOKADIC_CALLER_CODE}
    -DVOKADIC_SCRAMBLE_KEY:STRING=${VOKADIC_SCRAMBLE_KEY}
    -DVOKADIC_CONFORMANCE_DIR:PATH=${_answers}
  INSTALL_COMMAND ""
  # The sources are this project's own: always let the inner build decide
  # what changed.
  BUILD_ALWAYS ON)

# CTest reads the inner build's tests as a subfolder of this one.
set(_include ${CMAKE_CURRENT_BINARY_DIR}/windows_tests.cmake)
file(WRITE ${_include}
"if(EXISTS \"${_windows_build}/CTestTestfile.cmake\")
  subdirs(\"${_windows_build}\")
else()
  add_test(win32.not_built \"${CMAKE_COMMAND}\" -E echo \"build the vokadic_windows target first\")
  set_tests_properties(win32.not_built PROPERTIES WILL_FAIL TRUE)
endif()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})

# The Windows programs (tools/windows/) under Wine, against the Linux host
# on the sample dictionary compiled beside the Linux library. The window
# needs Xvfb and xdotool besides; a missing tool skips its test.
if(DEFINED ENV{HOME})
  set(_display_prefix $ENV{HOME}/.cache/vokadic/wine-prefix-win32-display)
else()
  set(_display_prefix ${CMAKE_BINARY_DIR}/wine-prefix-display)
endif()
set(VOKADIC_WINE_DISPLAY_PREFIX ${_display_prefix} CACHE PATH
    "Wine prefix, with the X11 driver, that the window's test runs in")
if(DEFINED ENV{HOME})
  set(_console_prefix $ENV{HOME}/.cache/vokadic/wine-prefix-win32)
else()
  set(_console_prefix ${_windows_build}/wine-prefix)
endif()
add_test(NAME win32.console_host
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/console_host_test.sh
          ${PROJECT_SOURCE_DIR}/data/sample.vokadic $<TARGET_FILE:vokadic_host>
          ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} ${_windows_build}/bin
          ${CMAKE_CURRENT_SOURCE_DIR}/run-wine.sh ${_console_prefix})
add_test(NAME win32.window
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window_test.sh
          $<TARGET_FILE:vokadic_host> ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} ${_windows_build}/bin
          ${CMAKE_CURRENT_SOURCE_DIR}/run-wine-display.sh ${VOKADIC_WINE_DISPLAY_PREFIX})
# scripts/windows-zip.sh's zip of the built files, unzipped and run.
add_test(NAME win32.zip
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/zip_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
          $<TARGET_FILE:vokadic_host> ${CMAKE_CURRENT_SOURCE_DIR}/run-wine.sh ${_console_prefix})
set_tests_properties(win32.console_host win32.window win32.zip PROPERTIES
  LABELS win32 SKIP_RETURN_CODE 77 TIMEOUT 600)
