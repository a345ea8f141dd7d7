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

# CMake: find_package(vokadic) gives the imported target vokadic::vokadic.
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
