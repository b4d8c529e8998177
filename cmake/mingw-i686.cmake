# Cross-compiling for 32-bit Windows with the MinGW-w64 compilers of the
# POSIX threading model (the ones whose C++ library has std::thread):
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORTH_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORTH_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORTH_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORTH_MINGW_TRIPLE}-windres)

# Programs and libraries come from the cross tree; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORTH_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes are linked in, so that the DLL and the programs need
# nothing beyond the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
