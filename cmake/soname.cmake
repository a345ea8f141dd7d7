# The soname of the shared library file `file` (read with readelf), or its
# file name when it has none: what a program that loads the library at run
# time asks the loader for.
function(vokadic_soname out file)
  set(_soname "")
  if(CMAKE_READELF)
    execute_process(COMMAND ${CMAKE_READELF} -d ${file}
                    OUTPUT_VARIABLE _dynamic ERROR_QUIET)
    if(_dynamic MATCHES "Library soname: \\[([^]]+)\\]")
      set(_soname ${CMAKE_MATCH_1})
    endif()
  endif()
  if(NOT _soname)
    get_filename_component(_soname ${file} NAME)
  endif()
  set(${out} ${_soname} PARENT_SCOPE)
endfunction()
