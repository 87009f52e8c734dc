# Cross-compiles for 64-bit Windows with clang and lld against the MinGW-w64 headers and libraries
# of the posix-thread-model GCC, so that a second compiler checks every construct the first accepts.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triplet x86_64-w64-mingw32)
set(_sysroot /usr/${_triplet})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${_triplet})
set(CMAKE_CXX_COMPILER_TARGET ${_triplet})
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_SYSROOT ${_sysroot})

# clang finds the MinGW-w64 C headers in the sysroot but not the GCC's C++ library, nor the
# libraries that GCC links by itself (libstdc++, libgcc): both come from the posix GCC's folder.
execute_process(COMMAND ${_triplet}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET _libgcc PARENT_PATH _gcc_dir)
# That GCC built its C++ library with emulated thread-local storage (std::call_once's state is
# reached through it), so code that shares the library must use the same scheme.
set(CMAKE_C_FLAGS_INIT "-femulated-tls")
set(CMAKE_CXX_FLAGS_INIT
    "-femulated-tls -isystem ${_gcc_dir}/include/c++ -isystem ${_gcc_dir}/include/c++/${_triplet}")
# The posix thread model's exception support calls into winpthread; it is linked statically so
# that executables still import only system DLLs. lld, unlike GNU ld here, stamps the link time
# into the header unless told not to, and two builds of the same sources must be the same bytes.
set(_linker_flags_init "-fuse-ld=lld -L${_gcc_dir} -l:libwinpthread.a -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_linker_flags_init}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_linker_flags_init}")

set(CMAKE_FIND_ROOT_PATH ${_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
