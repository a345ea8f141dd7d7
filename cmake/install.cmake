# `cmake --install`: the library with the sample dictionary beside it (the
# engine reads its data from its own folder), the header, the tools, and the
# pkg-config file and CMake package through which C and C++ hosts find and
# link the library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# A DLL goes with the executables, a shared object with the libraries; the
# dictionary goes with it either way.
if(WIN32)
  set(_vokadic_library_dir ${CMAKE_INSTALL_BINDIR})
  set(_vokadic_built_library_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
else()
  set(_vokadic_library_dir ${CMAKE_INSTALL_LIBDIR})
  set(_vokadic_built_library_dir ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
endif()

# Hosts that link the installed library see its header and the caller
# code that every call must carry.
target_include_directories(vokadic INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_definitions(vokadic INTERFACE
  $<INSTALL_INTERFACE:VOKADIC_CALLER_CODE=${VOKADIC_CALLER_CODE}u>)

install(TARGETS vokadic EXPORT vokadicTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/vokadic.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# libvokadic-text, the UTF-8 library with a C interface, beside the engine
# it loads; vokadic::text in the CMake package.
if(TARGET vokadic_text)
  set_target_properties(vokadic_text PROPERTIES EXPORT_NAME text)
  install(TARGETS vokadic_text EXPORT vokadicTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/vokadic/text.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vokadic)
  # The Python package, told where the library is from its own folder.
  set(VOKADIC_PYTHON_DIR lib/python3/dist-packages CACHE STRING
      "Where cmake --install puts the Python package, under the prefix")
  file(RELATIVE_PATH _vokadic_python_to_library
       ${CMAKE_INSTALL_PREFIX}/${VOKADIC_PYTHON_DIR}/vokadic
       ${CMAKE_INSTALL_FULL_LIBDIR}/$<TARGET_SONAME_FILE_NAME:vokadic_text>)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/python/_installed.py CONTENT
       "\"\"\"Written by cmake --install: the library, from this folder.\"\"\"\nLIBRARY = \"${_vokadic_python_to_library}\"\n")
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/vokadic DESTINATION ${VOKADIC_PYTHON_DIR}
          PATTERN __pycache__ EXCLUDE)
  install(FILES ${PROJECT_BINARY_DIR}/python/_installed.py DESTINATION ${VOKADIC_PYTHON_DIR}/vokadic)
endif()

foreach(_tool vokadic_host vokadic-build vokadic-check vokadic-dump vokadic-server)
  if(TARGET ${_tool})
    install(TARGETS ${_tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET vokadic_dictionary)
  set(_vokadic_data_files "")
  foreach(_name S Z E O 1 9 P Y 8 V N X)
    list(APPEND _vokadic_data_files ${_vokadic_built_library_dir}/VOKADIC${_name}.DAT)
  endforeach()
  # The sample's full-text search index (vokadic --search).
  list(APPEND _vokadic_data_files ${_vokadic_built_library_dir}/search.sqlite)
  install(FILES ${_vokadic_data_files} DESTINATION ${_vokadic_library_dir})
endif()

# pkg-config: relocatable, so `cmake --install --prefix` may put it anywhere.
file(RELATIVE_PATH VOKADIC_PC_PREFIX
     ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" VOKADIC_PC_PREFIX "${VOKADIC_PC_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vokadic.pc.in
               ${PROJECT_BINARY_DIR}/vokadic.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vokadic.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(TARGET vokadic_text)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vokadic-text.pc.in
                 ${PROJECT_BINARY_DIR}/vokadic-text.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vokadic-text.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# CMake: find_package(vokadic) gives the imported targets vokadic::vokadic
# and, with the tools built, vokadic::text.
set(_vokadic_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vokadic)
install(EXPORT vokadicTargets NAMESPACE vokadic:: DESTINATION ${_vokadic_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vokadicConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vokadicConfig.cmake
  INSTALL_DESTINATION ${_vokadic_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vokadicConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vokadicConfig.cmake
              ${PROJECT_BINARY_DIR}/vokadicConfigVersion.cmake
        DESTINATION ${_vokadic_cmake_dir})

# vokadic-export and the exporters it loads.
if(DEFINED VOKADIC_EXPORT_PROGRAM)
  install(PROGRAMS ${VOKADIC_EXPORT_PROGRAM} DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VOKADIC_EXPORT_MODULES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vokadic/export)
endif()

# Texts that must travel with the dictionary's data (attribution,
# licences): installed beside the data files and with the documentation.
set(VOKADIC_DICTIONARY_NOTICES "" CACHE STRING
    "Text files installed with the dictionary (e.g. ATTRIBUTION.txt of an imported one)")
if(TARGET vokadic_dictionary AND VOKADIC_DICTIONARY_NOTICES)
  install(FILES ${VOKADIC_DICTIONARY_NOTICES} DESTINATION ${_vokadic_library_dir})
  install(FILES ${VOKADIC_DICTIONARY_NOTICES} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Shell completion, where bash-completion and zsh look for it.
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/host/completion/vokadic.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vokadic)
  foreach(_tool vokadic-build vokadic-check vokadic-dump vokadic-export vokadic-server)
    # bash-completion loads a command's file by the command's name.
    install(CODE "file(CREATE_LINK vokadic
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions/${_tool}\"
                  SYMBOLIC)")
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/tools/host/completion/_vokadic
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()

# Man pages, written by help2man from each tool's --help and --version at
# build time. Without help2man the build goes on without them.
find_program(VOKADIC_HELP2MAN help2man)
set(_vokadic_man_tools vokadic_host vokadic-build vokadic-check vokadic-dump vokadic-server)
set(_vokadic_about_vokadic "look English and Chinese words up in a vokadic dictionary")
set(_vokadic_about_vokadic-build "compile dictionary sources into vokadic's data files")
set(_vokadic_about_vokadic-check "check a vokadic dictionary's data files")
set(_vokadic_about_vokadic-dump "write a vokadic dictionary back out as source")
set(_vokadic_about_vokadic-server "serve a vokadic dictionary over DICT and HTTP")
set(_vokadic_about_vokadic-export "export a vokadic dictionary for other dictionary programs")
if(VOKADIC_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(_vokadic_man_pages "")
  set(_vokadic_man_dir ${PROJECT_BINARY_DIR}/share/man/man1)
  set(_vokadic_man_programs "")
  foreach(_tool IN LISTS _vokadic_man_tools)
    if(TARGET ${_tool})
      get_target_property(_name ${_tool} OUTPUT_NAME)
      if(NOT _name)
        set(_name ${_tool})
      endif()
      list(APPEND _vokadic_man_programs "${_name}|$<TARGET_FILE:${_tool}>|${_tool}")
    endif()
  endforeach()
  if(DEFINED VOKADIC_EXPORT_PROGRAM)
    list(APPEND _vokadic_man_programs "vokadic-export|${VOKADIC_EXPORT_PROGRAM}|")
  endif()
  foreach(_entry IN LISTS _vokadic_man_programs)
    string(REPLACE "|" ";" _parts "${_entry}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _program)
    list(GET _parts 2 _target)
    set(_page ${_vokadic_man_dir}/${_name}.1)
    # The tools write UTF-8 (Chinese examples), which help2man reads as
    # ASCII in its default C locale.
    add_custom_command(
      OUTPUT ${_page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_vokadic_man_dir}
      COMMAND ${VOKADIC_HELP2MAN} --no-info --no-discard-stderr --section 1 --locale C.UTF-8
              --name "${_vokadic_about_${_name}}" --source "vokadic ${PROJECT_VERSION}"
              --output ${_page} ${_program}
      DEPENDS ${_target} ${_program}
      COMMENT "Writing the man page of ${_name}"
      VERBATIM)
    list(APPEND _vokadic_man_pages ${_page})
  endforeach()
  add_custom_target(vokadic_man_pages ALL DEPENDS ${_vokadic_man_pages})
  install(FILES ${_vokadic_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "Man pages: help2man not found; the build goes on without them")
endif()
