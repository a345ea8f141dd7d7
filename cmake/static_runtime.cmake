# The C++ runtime linked into a program or library of its own, hidden: the
# engine library then needs no libstdc++.so or libgcc_s.so from its host,
# and a host that starts for one lookup loads and relocates neither (about
# 1.5 ms of a fresh process). Sanitizer builds keep the shared runtime
# their interceptors expect; Windows builds choose their own runtime.
function(vokadic_static_cxx_runtime target)
  if(WIN32 OR VOKADIC_SANITIZE OR VOKADIC_SANITIZE_THREAD)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
                        -Wl,--exclude-libs,ALL)
    # The library then frees what that runtime allocated when it unloads.
    target_compile_definitions(${target} PRIVATE VOKADIC_STATIC_CXX_RUNTIME=1)
  endif()
endfunction()
